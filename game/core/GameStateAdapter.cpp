/*
 * Supplies the std::any overload of CheckGameState, which throws for every argument.
 */
#include "core/GameStateAdapter.h"

#include <stdexcept>

bool GameStateAdapter::CheckGameState(const std::any&) {
    throw std::logic_error("The method or operation is not implemented.");
}
