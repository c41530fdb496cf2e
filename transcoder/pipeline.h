// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The threads of one conversion and what joins them. Stages talk only through the items,
// sinks and queues below; transcode_job.cpp wires them.
//
// Threads: the calling thread reads the input (one clock for all its streams) and decodes the
// picture; a picture thread runs the picture steps, a video encoding thread the picture's
// encoder. The sound has one thread that decodes, steps and encodes it; in a job without a
// picture the reading thread decodes and steps the sound itself and that thread only encodes.
// No more: two cores gain nothing from a thread per stage.
//
// Queues (each made by AddQueue, items in order): decoded pictures to the picture thread (8),
// finished pictures to the video encoding thread (8), sound packets to the sound thread (128,
// as the input interleaves them with the picture) or, without a picture, finished sound to
// the sound's encoder (64).
//
// Time: each decoder gives every frame its timestamp once; what comes after only reads it.
//
// End: every stream ends with an end marker, an item without data that carries the stream's
// end time; a stage passes it on after what it still held, and a stage loop ends with it.
// Streams end independently: one that ends early leaves the others running.
//
// Failure: the first stage that fails calls Fail, which keeps its line and closes every queue,
// so that no thread waits for one that has given up; every stage loop and the reader then end.
// Both encoders write the muxer, under the muxer's own lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bounded_queue.h"
#include "ffmpeg_ptr.h"

// What passes from one stage to the next: a frame or packet, or (data null) the end marker.
// `end` is where the item ends, in the time base of the stream it belongs to: for a decoded
// frame its timestamp plus its duration, for the end marker the end of the whole stream
// (AV_NOPTS_VALUE where that is not known yet, as for packets not yet decoded).
template <typename T> struct StreamItem {
    T data;
    int64_t end = AV_NOPTS_VALUE;

    static StreamItem End(int64_t endTime) { return StreamItem{nullptr, endTime}; }
    bool IsEnd() const { return data == nullptr; }
};
using FrameItem = StreamItem<FramePtr>;
using PacketItem = StreamItem<PacketPtr>;

// Where a stage hands its items: the next stage on the same thread or a queue to another one.
// Returns false when the receiver has given up (the pipeline failed); the stage then stops.
// A sink may take the item's data (it is passed by reference so that a packet it leaves can
// be used again).
using FrameSink = std::function<bool(FrameItem&)>;
using PacketSink = std::function<bool(PacketItem&)>;

class Pipeline {
public:
    Pipeline() = default;
    // Stops and joins whatever still runs.
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // A queue of `capacity` items between two stages, closed by Fail; it lives as long as the
    // pipeline.
    template <typename T> BoundedQueue<StreamItem<T>>& AddQueue(size_t capacity) {
        auto queue = std::make_shared<BoundedQueue<StreamItem<T>>>(capacity);
        std::lock_guard lock(m_mutex);
        m_queues.push_back(queue);
        m_closers.push_back([queue] { queue->Close(); });
        if (m_stopped) {
            queue->Close();
        }
        return *queue;
    }

    // A sink that pushes into `queue`; false once the queue is closed.
    template <typename T>
    static std::function<bool(StreamItem<T>&)> Into(BoundedQueue<StreamItem<T>>& queue) {
        return [&queue](StreamItem<T>& item) { return queue.Push(std::move(item)); };
    }

    // Runs `work` on a thread of its own. Call from the thread that made the pipeline.
    void Start(std::function<void()> work);
    // Waits until every started thread has ended. Call from the thread that made the pipeline.
    void Join();

    // The stage loop every thread runs: gives each item of `in` to `work` in order. Returns
    // true once `work` has taken the end marker; false when `work` returned false (it failed or
    // its receiver gave up) or the pipeline stopped, with items possibly left unread.
    template <typename T>
    bool RunStage(BoundedQueue<StreamItem<T>>& in,
                  const std::function<bool(StreamItem<T>&)>& work) {
        for (;;) {
            std::optional<StreamItem<T>> item = in.Pop();
            if (!item || Stopped()) {
                return false;
            }
            const bool end = item->IsEnd();
            if (!work(*item)) {
                return false;
            }
            if (end) {
                return true;
            }
        }
    }

    // Stops the conversion: keeps the first failure line only (the others are its
    // consequences) and closes every queue. Safe from any thread, any number of times.
    void Fail(const std::string& line);
    bool Stopped() const { return m_stopped.load(); }
    const std::atomic<bool>& StopFlag() const { return m_stopped; }
    // The first failure's line, empty while nothing failed.
    std::string FailureLine() const;

private:
    void CloseQueues();

    std::vector<std::shared_ptr<void>> m_queues;
    std::vector<std::function<void()>> m_closers;
    std::vector<std::thread> m_threads;
    mutable std::mutex m_mutex;
    std::string m_failureLine;
    std::atomic<bool> m_stopped = false;
};
