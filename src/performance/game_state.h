#pragma once

// Whether the gymnast is performing: idle until the first touch of a level, then playing.
enum class GameState { idle = 0, playing = 1 };
