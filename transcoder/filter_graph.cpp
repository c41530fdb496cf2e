/*
 * Builds a libavfilter graph from a text chain placed between a buffer source labelled "in" and a
 * buffer sink labelled "out". After that, frames go in through Push, the input is ended with
 * Close, and output is collected with Pull. Build must succeed before the other calls do any work:
 * until then Push and Close return AVERROR(EINVAL) and Pull returns AVERROR_EOF. Build discards
 * any earlier graph first. The new graph is kept only once configuration succeeds, so a failed
 * Build leaves the chain empty.
 */
#include "filter_graph.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace {
// Frees the in/out descriptor list when Build returns before handing it to the parser.
struct InOutDeleter {
    void operator()(AVFilterInOut* io) const { avfilter_inout_free(&io); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutDeleter>;
} // namespace

// Freeing the graph also frees the source and sink contexts it owns, so both raw pointers are
// cleared with it and built() becomes false.
void FilterChain::Reset() {
    m_graph.reset();
    m_source = nullptr;
    m_sink = nullptr;
}

bool FilterChain::Build(bool video, const std::string& sourceArgs, const std::string& chain,
                        int threads) {
    Reset();
    FilterGraphPtr graph(avfilter_graph_alloc());
    if (!graph) {
        return false;
    }
    // Picture filters may be sliced across cores (the scaler takes its thread count from the
    // graph); sound filters gain nothing from slices.
    graph->nb_threads = video ? threads : 1;
    const AVFilter* source = avfilter_get_by_name(video ? "buffer" : "abuffer");
    const AVFilter* sink = avfilter_get_by_name(video ? "buffersink" : "abuffersink");
    AVFilterContext* sourceContext = nullptr;
    AVFilterContext* sinkContext = nullptr;
    if (source == nullptr || sink == nullptr ||
        avfilter_graph_create_filter(&sourceContext, source, "in", sourceArgs.c_str(), nullptr,
                                     graph.get()) < 0 ||
        avfilter_graph_create_filter(&sinkContext, sink, "out", nullptr, nullptr, graph.get()) <
            0) {
        return false;
    }
    InOutPtr outputs(avfilter_inout_alloc());
    InOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs) {
        return false;
    }
    // The labels follow the chain text's point of view: the source's output pad is the chain's
    // "in" and the sink's input pad is its "out".
    outputs->name = av_strdup("in");
    outputs->filter_ctx = sourceContext;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sinkContext;
    // The parser may consume and replace these lists, so they are handed over as raw pointers it
    // can rewrite. Whatever it leaves is freed right after, whether parsing succeeded or not.
    AVFilterInOut* outputsRaw = outputs.release();
    AVFilterInOut* inputsRaw = inputs.release();
    const int parsed =
        avfilter_graph_parse_ptr(graph.get(), chain.c_str(), &inputsRaw, &outputsRaw, nullptr);
    avfilter_inout_free(&inputsRaw);
    avfilter_inout_free(&outputsRaw);
    if (parsed < 0 || avfilter_graph_config(graph.get(), nullptr) < 0) {
        return false;
    }
    // On any earlier return the local graph frees itself together with every filter created in it.
    m_graph = std::move(graph);
    m_source = sourceContext;
    m_sink = sinkContext;
    return true;
}

int FilterChain::Push(AVFrame* frame) {
    if (m_source == nullptr) {
        return AVERROR(EINVAL);
    }
    // With KEEP_REF the source takes its own reference, so the caller's frame stays intact and can
    // still be unreferenced or reused.
    return av_buffersrc_add_frame_flags(m_source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
}

int FilterChain::Close(int64_t endPts) {
    if (m_source == nullptr) {
        return AVERROR(EINVAL);
    }
    return av_buffersrc_close(m_source, endPts, 0);
}

int FilterChain::Pull(AVFrame* frame) {
    if (m_sink == nullptr) {
        return AVERROR_EOF;
    }
    return av_buffersink_get_frame(m_sink, frame);
}

AVRational FilterChain::SinkTimeBase() const {
    // Before Build there is no sink; a one-second time base is returned so callers never get a
    // zero denominator.
    return m_sink != nullptr ? av_buffersink_get_time_base(m_sink) : AVRational{1, 1};
}
