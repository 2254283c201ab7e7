#pragma once
// The box of a removal question (cardstore::RemovalQuestion): shown as the card store words
// it, Ya / Tidak (and Cancel where the question has one), the question's default button; the
// clerk's answer given to the record of each of its lines before their save.

#include "removal.h"

#include <functional>

namespace removalbox {

// Shows `question` (nothing when it asks nothing) and gives each of its lines' records the
// answer (`give`: the line's index among those asked of, and its answer: No, or a Yes taking
// what the line named). False: the clerk stopped the work (No where the question has no
// Cancel, or Cancel), and nothing is given.
bool Ask(const cardstore::RemovalQuestion& question,
         const std::function<void(size_t of, const cardstore::RemovalAnswer& answer)>& give);

} // namespace removalbox
