#pragma once
// The executable's entry: command line, headless runner, desktop shell.
namespace om {
int RunApp(int argc, char** argv);
}
