#pragma once

namespace vornpro {

// Starts the system information tool named in the local machine's registry store: the program
// of the value "PATH" of "SOFTWARE\Microsoft\Shared Tools\MSINFO", or else MSINFO32.EXE in the
// folder of the value "MSINFO" of "SOFTWARE\Microsoft\Shared Tools Location". The value is
// taken as a program's path, never as a command line. Returns whether a program was started.
bool startSystemInformationTool();

} // namespace vornpro
