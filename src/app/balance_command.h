#pragma once
// `tumble balance ARGS`: the balance report of simulated players (usage in balance_command.cpp).
// Returns the exit code.
int RunBalanceCommand(int argc, char** argv);
// Its usage text, as `tumble balance --help` prints it.
extern const char* const kBalanceUsage;
