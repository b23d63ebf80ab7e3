// How the game asked to end: TriggerExit or os.exit, taken at the end of the
// frame it was asked in, and the status the program then ends with.
#pragma once

// Asked by the script: the window goes at the end of this frame.
void TriggerExit();
// os.exit from a script: the game ends as with TriggerExit, with that status.
void script_exit(int status);
// Whether either was asked.
bool game_ending();
// The status the program ends with: 0, or what a script gave os.exit
// (TriggerExit keeps one os.exit gave).
int torvy_exit_status();
