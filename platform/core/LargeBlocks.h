#pragma once

namespace core {

// Blocks of 128 KB and more (decoded pictures, frame buffers, downloads) then get a mapping each, which goes
// back to the system as soon as the block is freed; left to itself, glibc's malloc raises that threshold as
// blocks are freed and serves them from the heap, where the pages of pictures let go of stay resident. Call
// it first thing in main. Does nothing under a malloc that is not glibc's.
void giveLargeBlocksBackWhenFreed();

// Every thread allocates from the one heap. Left to itself, glibc's malloc gives threads that allocate at
// once heaps of their own (the workers that decode pictures and read replies), and what one of them frees
// stays resident there, out of reach of the others: several megabytes over a tour of the app. Call it first
// thing in main, before any thread starts. Does nothing under a malloc that is not glibc's.
void keepOneHeapForAllThreads();

// Gives the system back the whole pages of freed memory that malloc keeps for reuse, in the middle of its
// heaps and of every thread's: what screens that are gone held. It walks all free blocks and the next use of
// a page faults it in again: for a moment of rest, never within a frame.
void giveFreedPagesBack();

} // namespace core
