#pragma once

#include <filesystem>

namespace engine {

// The user's data folder for the game: $ARCHERS_DATA_DIR if set, else $XDG_DATA_HOME/archers, else
// $HOME/.local/share/archers, else ./archers-data. Empty variables count as unset.
std::filesystem::path DefaultDataFolder();

}  // namespace engine
