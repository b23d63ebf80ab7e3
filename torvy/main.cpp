/*
 * Starts the engine through torvy_init, then returns the status the game ended with.
 */
#include "core.h"
#include "ending.h"
#include "game.h"

int main(int argc, const char** argv) {
  torvy_init(game_fullname, 1024, 768, argc, argv);
  return torvy_exit_status();
}
