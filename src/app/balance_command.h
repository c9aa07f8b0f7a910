#pragma once
// `tumble balance ARGS`: the balance report of simulated players (usage in balance_command.cpp).
// Returns the exit code.
int RunBalanceCommand(int argc, char** argv);
// Its usage and options, as a command-line error shows them.
extern const char* const kBalanceUsage;
// Prints `tumble balance --help`: the usage, the built-in profiles and what the report holds.
int PrintBalanceHelp();
