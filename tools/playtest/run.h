#pragma once

#include <string>

namespace playtest {

/// Runs a script file against the application and answers the exit status: 0 when every line ran
/// and every expectation held. Failures are told on standard error, naming the line. Lines up to
/// `afterLine` are skipped: a "restart" line ends the program and starts it again from there.
int runScriptFile(const std::string& path, int afterLine = 0);

}  // namespace playtest
