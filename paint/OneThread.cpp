// Painting the engine's own images in one thread of Qt's pool.

#include "OneThread_p.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace SevenSegment::fw::qt {

void PaintInOneThread(std::size_t Fills, const std::function<void()>& Paint) {
    QThreadPool* Pool = QThreadPool::globalInstance();
    // Only a thread free now: waiting for a busy pool could wait on work
    // that waits for this thread.
    if (Fills > ManyFills && Pool && !Pool->contains(QThread::currentThread())) {
        QSemaphore Done;
        if (Pool->tryStart([&] {
                Paint();
                Done.release();
            })) {
            Done.acquire();
            return;
        }
    }
    Paint();
}

} // namespace SevenSegment::fw::qt
