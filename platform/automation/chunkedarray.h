#pragma once
// An array that grows without moving what it holds: its elements sit in chunks of 8, 16,
// 32, ... 256 elements, then 256 each, so adding never copies the elements already there
// and a long array touches no more memory than its elements take (a doubling vector copies
// them into fresh memory at every doubling; a list of many records pays for that in its
// load). Positions from 0, as a vector's.

#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace automation {

// A random-access iterator over the positions (from 0) of a container that gives the
// element at a position by at(i).
template <class Container, class T>
class IndexedIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    IndexedIterator() = default;
    IndexedIterator(const Container* container, size_t i) : m_container(container), m_i(i) {}
    reference operator*() const { return m_container->at(m_i); }
    pointer operator->() const { return &m_container->at(m_i); }
    reference operator[](difference_type n) const { return m_container->at(size_t(difference_type(m_i) + n)); }
    IndexedIterator& operator++() { ++m_i; return *this; }
    IndexedIterator operator++(int) { IndexedIterator was = *this; ++m_i; return was; }
    IndexedIterator& operator--() { --m_i; return *this; }
    IndexedIterator operator--(int) { IndexedIterator was = *this; --m_i; return was; }
    IndexedIterator& operator+=(difference_type n) { m_i = size_t(difference_type(m_i) + n); return *this; }
    IndexedIterator& operator-=(difference_type n) { m_i = size_t(difference_type(m_i) - n); return *this; }
    friend IndexedIterator operator+(IndexedIterator it, difference_type n) { return it += n; }
    friend IndexedIterator operator+(difference_type n, IndexedIterator it) { return it += n; }
    friend IndexedIterator operator-(IndexedIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const IndexedIterator& a, const IndexedIterator& b)
    {
        return difference_type(a.m_i) - difference_type(b.m_i);
    }
    friend bool operator==(const IndexedIterator& a, const IndexedIterator& b) { return a.m_i == b.m_i; }
    friend auto operator<=>(const IndexedIterator& a, const IndexedIterator& b) { return a.m_i <=> b.m_i; }

private:
    const Container* m_container = nullptr;
    size_t m_i = 0;
};

template <class T>
class ChunkedArray {
public:
    ChunkedArray() = default;
    ChunkedArray(const ChunkedArray& other) { *this = other; }
    ChunkedArray& operator=(const ChunkedArray& other)
    {
        if (this != &other) {
            clear();
            for (const T& value : other)
                push_back(value);
        }
        return *this;
    }
    ChunkedArray(ChunkedArray&& other) noexcept
        : m_chunks(std::exchange(other.m_chunks, {}))
        , m_size(std::exchange(other.m_size, 0))
    {
    }
    ChunkedArray& operator=(ChunkedArray&& other) noexcept
    {
        std::swap(m_chunks, other.m_chunks);
        std::swap(m_size, other.m_size);
        return *this;
    }
    ~ChunkedArray()
    {
        clear();
        for (T* chunk : m_chunks)
            ::operator delete(static_cast<void*>(chunk));
    }

    size_t size() const { return m_size; }

    T& operator[](size_t i)
    {
        const Place p = place(i);
        return m_chunks[p.chunk][p.offset];
    }
    const T& operator[](size_t i) const
    {
        const Place p = place(i);
        return m_chunks[p.chunk][p.offset];
    }

    void push_back(T value)
    {
        const Place p = place(m_size);
        if (p.chunk == m_chunks.size())
            m_chunks.push_back(static_cast<T*>(::operator new(sizeof(T) * chunkSize(p.chunk))));
        new (m_chunks[p.chunk] + p.offset) T(std::move(value));
        ++m_size;
    }

    // Takes out the element at i; those after it move one place forward.
    void erase(size_t i)
    {
        for (size_t j = i + 1; j < m_size; ++j)
            (*this)[j - 1] = std::move((*this)[j]);
        pop_back();
    }

    void pop_back()
    {
        --m_size;
        (*this)[m_size].~T();
    }

    // Drops the elements; the chunks stay for the next ones.
    void clear()
    {
        while (m_size > 0)
            pop_back();
    }

    using const_iterator = IndexedIterator<ChunkedArray, T>;
    const T& at(size_t i) const { return (*this)[i]; }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

private:
    static constexpr size_t First = 8;      // elements in the first chunk
    static constexpr size_t Doublings = 6;  // chunks 0..5 hold 8..256 elements
    static constexpr size_t Largest = First << (Doublings - 1);
    static constexpr size_t InDoublings = First * ((size_t(1) << Doublings) - 1);   // 504

    struct Place {
        size_t chunk;
        size_t offset;
    };

    static size_t chunkSize(size_t chunk) { return chunk < Doublings ? First << chunk : Largest; }

    static Place place(size_t i)
    {
        if (i >= InDoublings) {
            const size_t past = i - InDoublings;
            return {Doublings + past / Largest, past % Largest};
        }
        // Chunk k starts at First * (2^k - 1).
        const size_t k = size_t(std::bit_width(i / First + 1)) - 1;
        return {k, i - First * ((size_t(1) << k) - 1)};
    }

    std::vector<T*> m_chunks;
    size_t m_size = 0;
};

} // namespace automation
