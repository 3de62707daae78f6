// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own files: MORVANT.INI, MORVANT.DSK and every <crew>.SAV are kept in
// IndexedDB (/saved, IDBFS) and brought into the game directory (/game, in memory, with
// the data files preloaded) before the programs start. Every write of one of them (the programs
// write a file beside it and rename it into place) is copied to /saved and written back
// to IndexedDB at once, so a reload or a closed tab keeps it.
Module.page = Module.page || {};
(function (page) {
  const game = '/game', saved = '/saved';
  const players = /^(MORVANT\.INI|MORVANT\.DSK|[^/]*\.SAV)$/i;
  let syncing = false, again = false;

  function writeBack() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('Cannot keep the saved files in this browser:', error);
      page.filesKept = (page.filesKept || 0) + 1;
      if (again) { again = false; writeBack(); }
    });
  }

  // A write to IndexedDB still under way (for the test: a reload waits for it).
  page.filesSyncing = function () { return syncing || again; };

  function keep(path) {
    const absolute = path.startsWith('/') ? path : FS.cwd() + '/' + path;
    const cut = absolute.lastIndexOf('/');
    const name = absolute.slice(cut + 1);
    if (absolute.slice(0, cut) !== game || !players.test(name)) return;
    FS.writeFile(saved + '/' + name, FS.readFile(absolute));
    writeBack();
  }

  function bringBack() {
    try { FS.mkdir(game); } catch (e) { /* made by the data package */ }
    for (const name of FS.readdir(saved)) {
      if (players.test(name)) FS.writeFile(game + '/' + name, FS.readFile(saved + '/' + name));
    }
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(saved);
    FS.mount(IDBFS, {}, saved);
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename(from, to);
      keep(to);
    };
    addRunDependency('saved-files');
    FS.syncfs(true, function (error) {
      if (error) console.warn('No saved files from this browser:', error);
      bringBack();
      removeRunDependency('saved-files');
    });
  });
})(Module.page);
