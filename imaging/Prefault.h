#pragma once
// CPrefault: the pages of a fresh pixel buffer, asked for on threads of
// their own ahead of a decoder that fills the buffer from its start. The
// kernel zeroes every fresh page on its first touch, which for a large photo
// takes about as long as decoding it; done beside the decode, on other CPUs,
// that time leaves the decode. Pages are only populated, never written, so
// what the decoder has already put there stays.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

class CPrefault {
public:
    // threads: how many may run beside the decoder (none: nothing happens).
    CPrefault(std::uint8_t* pixels, std::size_t bytes, int threads);
    // Stops taking more of the buffer and waits for what is under way.
    ~CPrefault();
    CPrefault(const CPrefault&) = delete;
    CPrefault& operator=(const CPrefault&) = delete;

private:
    void Run();

    std::uint8_t* m_begin;
    std::size_t m_chunks;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
