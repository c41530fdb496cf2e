// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps/deinterlacer.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace {

// The few calls taken from the filter library, found by name once it is loaded. The headers
// are those of the library's major version, which the file name below pins.
struct FilterLibrary {
    // Each pointer has the type of the function declared in the headers, so calls through it are
    // checked against those signatures; all stay null until their names are found.
    decltype(&avfilter_get_by_name) getByName = nullptr;
    decltype(&avfilter_graph_alloc) graphAlloc = nullptr;
    decltype(&avfilter_graph_free) graphFree = nullptr;
    decltype(&avfilter_graph_create_filter) createFilter = nullptr;
    decltype(&avfilter_link) link = nullptr;
    decltype(&avfilter_graph_config) graphConfig = nullptr;
    decltype(&av_buffersrc_add_frame_flags) addFrame = nullptr;
    decltype(&av_buffersink_get_frame) getFrame = nullptr;
};

// Stores what dlsym found, cast to the pointer's type, and reports whether it was there; in the &&
// chain below the first missing name stops the search.
template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Loaded on first use and kept for the life of the process; null when it cannot be loaded.
const FilterLibrary* LoadFilterLibrary() {
    // call_once makes the load happen once per process, even when jobs ask at the same time; a
    // failed load is not tried again, so every later call also gets null. The handle is never
    // closed, so the pointers stay valid.
    static FilterLibrary library;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        // RTLD_NOW resolves every symbol while loading, so a missing dependency fails here rather
        // than at a later call; RTLD_LOCAL keeps the library's symbols out of the global
        // namespace. With a major version N the name is "libavfilter.so.N".
        void* handle = ::dlopen("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR),
                                RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return;
        }
        FilterLibrary& l = library;
        loaded = Find(handle, "avfilter_get_by_name", l.getByName) &&
                 Find(handle, "avfilter_graph_alloc", l.graphAlloc) &&
                 Find(handle, "avfilter_graph_free", l.graphFree) &&
                 Find(handle, "avfilter_graph_create_filter", l.createFilter) &&
                 Find(handle, "avfilter_link", l.link) &&
                 Find(handle, "avfilter_graph_config", l.graphConfig) &&
                 Find(handle, "av_buffersrc_add_frame_flags", l.addFrame) &&
                 Find(handle, "av_buffersink_get_frame", l.getFrame);
    });
    // loaded is false when dlopen failed or any of the names was missing.
    return loaded ? &library : nullptr;
}

} // namespace

// Owns the graph; source and sink are filters inside it and go with it, and the library is kept so
// the destructor can reach graphFree.
struct Deinterlacer::Graph {
    const FilterLibrary* library = nullptr;
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    ~Graph() {
        if (graph != nullptr) {
            library->graphFree(&graph);
        }
    }
};

Deinterlacer::Deinterlacer() = default;
Deinterlacer::~Deinterlacer() = default;

bool Deinterlacer::Build(const AVFrame* first, AVRational timeBase, int threads) {
    // Dropped first so a failed Build leaves no graph, and Push and Close then return false.
    m_graph.reset();
    const FilterLibrary* library = LoadFilterLibrary();
    if (library == nullptr) {
        return false;
    }
    // Held by unique_ptr so each early return frees a half-built graph through ~Graph.
    auto graph = std::make_unique<Graph>();
    graph->library = library;
    graph->graph = library->graphAlloc();
    if (graph->graph == nullptr) {
        return false;
    }
    graph->graph->nb_threads = threads;
    // A zero or negative numerator (an unknown aspect) is passed as square pixels.
    const AVRational aspect =
        first->sample_aspect_ratio.num > 0 ? first->sample_aspect_ratio : AVRational{1, 1};
    // For example 720x576 yuv420p (format 0), time base 1/25 and aspect 16/15 give
    // "video_size=720x576:pix_fmt=0:time_base=1/25:pixel_aspect=16/15"; the format goes as its
    // enum number.
    char arguments[256];
    std::snprintf(arguments, sizeof arguments,
                  "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", first->width,
                  first->height, first->format, timeBase.num, timeBase.den, aspect.num, aspect.den);
    // One frame out per frame in (not one per field: the output keeps the source's rate), the
    // field order of each frame as it says, and progressive frames left as they are.
    AVFilterContext* bwdif = nullptr;
    const AVFilter* buffer = library->getByName("buffer");
    const AVFilter* deinterlace = library->getByName("bwdif");
    const AVFilter* sink = library->getByName("buffersink");
    // Filters are created, linked in to deinterlace to out, and only then configured; any failure
    // returns false and ~Graph frees what was made.
    if (buffer == nullptr || deinterlace == nullptr || sink == nullptr ||
        library->createFilter(&graph->source, buffer, "in", arguments, nullptr, graph->graph) < 0 ||
        library->createFilter(&bwdif, deinterlace, "deinterlace",
                              "mode=send_frame:parity=auto:deint=interlaced", nullptr,
                              graph->graph) < 0 ||
        library->createFilter(&graph->sink, sink, "out", nullptr, nullptr, graph->graph) < 0 ||
        library->link(graph->source, 0, bwdif, 0) < 0 ||
        library->link(bwdif, 0, graph->sink, 0) < 0 ||
        library->graphConfig(graph->graph, nullptr) < 0) {
        return false;
    }
    m_graph = std::move(graph);
    return true;
}

// Drains the sink: EAGAIN means the filter wants more input, since it holds a frame until the next
// one arrives, and EOF comes after the close; both count as success.
bool Deinterlacer::Pull(std::vector<FramePtr>& out) {
    for (;;) {
        FramePtr frame = MakeFrame();
        if (!frame) {
            return false;
        }
        // A fresh frame each round, because the sink fills it with references of its own; the
        // last, unfilled one is freed on return.
        const int got = m_graph->library->getFrame(m_graph->sink, frame.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        out.push_back(std::move(frame));
    }
}

bool Deinterlacer::Push(const AVFrame* frame, std::vector<FramePtr>& out) {
    // The source takes a reference of its own and leaves the frame as it is.
    if (!m_graph || m_graph->library->addFrame(m_graph->source, const_cast<AVFrame*>(frame),
                                               AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
        return false;
    }
    return Pull(out);
}

bool Deinterlacer::Close(std::vector<FramePtr>& out) {
    // A null frame ends the input, so the filter gives out the frame it still holds.
    if (!m_graph || m_graph->library->addFrame(m_graph->source, nullptr, 0) < 0) {
        return false;
    }
    return Pull(out);
}
