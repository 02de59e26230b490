#pragma once

// Painting the engine's own images (a picture painted whole, the atlas of
// new masks) in one thread.
//
// Qt's raster engine hands the spans of a large blend to the global thread
// pool and waits for them, unless it is painting in one of that pool's
// threads. For a few large fills that is a gain; for thousands of thin ones
// (rows of slivers a fraction of a pixel wide) the hand-overs cost several
// times the pixels, seconds on end. Such paints therefore run whole in a
// thread of the pool, where Qt blends in line, while the caller waits.

#include <cstddef>
#include <functional>

namespace SevenSegment::fw::qt {

// Fills above this many go to one thread of the pool.
inline constexpr std::size_t ManyFills = 32;

// Runs Paint, which paints Fills fills into an image only it uses: in a
// free thread of Qt's global pool when they are many and one is free (the
// caller waits), else here.
void PaintInOneThread(std::size_t Fills, const std::function<void()>& Paint);

} // namespace SevenSegment::fw::qt
