// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the layout source: one statement per line, '#' starts a comment.
#pragma once
#include <string>
#include <vector>

#include "tools/layout/layout_model.h"

namespace morvant::layout {

// Parses the text; every fault is added to errors as "path:line: message".
LayoutSource ParseLayoutSource(const std::string& text, const std::string& path,
                               std::vector<std::string>& errors);

// Reads and parses a file; a file that cannot be read is an error too.
LayoutSource ReadLayoutSource(const std::string& path, std::vector<std::string>& errors);

}  // namespace morvant::layout
