/*
 * A circular store of floats: the unread samples start at readAt_ and run for size_ slots,
 * wrapping at the end of data_.
 */
#include "engine/platform/sample_ring_buffer.h"

#include <algorithm>

namespace bassline {

void SampleRingBuffer::Write(const float* samples, size_t count) {
    std::lock_guard lock(mutex_);
    const size_t capacity = data_.size();
    if (capacity == 0) return;
    // Only the last `capacity` samples could survive, so the earlier ones are skipped; this also
    // keeps overflow from exceeding size_.
    if (count > capacity) {
        samples += count - capacity;
        count = capacity;
    }
    // With capacity 10, size_ 8 and count 5, overflow is 3: the three oldest are dropped, size_
    // falls to 5 and the write fills the buffer exactly.
    const size_t overflow = size_ + count > capacity ? size_ + count - capacity : 0;
    readAt_ = (readAt_ + overflow) % capacity;
    size_ -= overflow;
    size_t writeAt = (readAt_ + size_) % capacity;
    for (size_t i = 0; i < count; ++i) {
        data_[writeAt] = samples[i];
        writeAt = writeAt + 1 == capacity ? 0 : writeAt + 1;
    }
    size_ += count;
}

size_t SampleRingBuffer::Read(float* out, size_t count) {
    std::lock_guard lock(mutex_);
    const size_t capacity = data_.size();
    const size_t real = std::min(count, size_);
    for (size_t i = 0; i < real; ++i) {
        out[i] = data_[readAt_];
        readAt_ = readAt_ + 1 == capacity ? 0 : readAt_ + 1;
    }
    size_ -= real;
    std::fill(out + real, out + count, 0.0f);
    return real;
}

size_t SampleRingBuffer::available() const {
    std::lock_guard lock(mutex_);
    return size_;
}

}  // namespace bassline
