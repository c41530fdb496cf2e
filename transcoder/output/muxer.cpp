// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/muxer.h"

#include <algorithm>
#include <cstdio>

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include "output/file_output_io.h"

namespace {

// Keeps only the last path component and drops its last extension, so "/music/live.set.mp3" gives
// "live.set"; a name whose only dot leads it, such as ".song", is kept whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

Muxer::Muxer(AVFormatContext* output, bool hasVideo) : m_output(output) {
    m_figures.hasVideo = hasVideo;
}

std::string Muxer::WriteHeader(const TranscodeOptions& options, const AVFormatContext* input,
                               const CoverStream& cover) {
    OptionDictionary muxerOptions;
    const std::string muxer = m_output->oformat->name;
    if (muxer == "mp4" || muxer == "mov" || muxer == "3gp" || muxer == "3g2" || muxer == "ipod") {
        // The index first, so that the file plays while it is still being copied or streamed.
        muxerOptions.Set("movflags", "+faststart");
    } else if (muxer == "mp3") {
        // The version 1 tag is written only when it has something to say; a song without a
        // title is named after its file, as players would show it anyway.
        if (av_dict_get(m_output->metadata, "title", nullptr, 0) == nullptr) {
            // The title goes into the metadata before the header is written, so the tags written
            // with it carry the name.
            av_dict_set(&m_output->metadata, "title", BaseName(options.inputPath).c_str(), 0);
        }
        muxerOptions.Set("id3v2_version", options.id3v2 ? "3" : "0");
        muxerOptions.Set("write_id3v1", options.id3v1 ? "1" : "0");
    }
    // The options are passed by address so that avformat_write_header can take the ones the muxer
    // knows.
    if (avformat_write_header(m_output, &muxerOptions.dict) < 0) {
        return "Conversion failed: the output header cannot be written";
    }
    // The cover is written only after the header succeeds, and its failure gets a line of its own.
    if (!WriteCover(input, cover, m_output)) {
        return "Conversion failed: the cover picture cannot be written";
    }
    return {};
}

bool Muxer::Write(AVPacket* packet, int outputIndex, AVRational timeBase, bool video) {
    // Both encoders call this from their own threads, and Figures reads under the same lock.
    std::lock_guard lock(m_mutex);
    if (video) {
        ++m_figures.frames;
        size_t sideSize = 0;
        const uint8_t* stats =
            av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &sideSize);
        if (stats != nullptr && sideSize >= 4) {
            // libx264's flushed frames carry no real quantiser; keep the last sensible one.
            const double q = AV_RL32(stats) / static_cast<double>(FF_QP2LAMBDA);
            if (q >= 0 && q <= 100) {
                m_figures.quality = q;
            }
        }
        // Sizes are counted before the packet is handed over, since it is emptied afterwards.
        m_videoBytes += packet->size;
        ++m_videoPackets;
    } else {
        m_audioBytes += packet->size;
        ++m_audioPackets;
    }
    AVStream* stream = m_output->streams[outputIndex];
    packet->stream_index = outputIndex;
    // The encoder's time base is converted to the stream's, which the header may have changed: pts
    // 50 at 1/25 becomes 25600 at 1/12800.
    av_packet_rescale_ts(packet, timeBase, stream->time_base);
    if (packet->pts != AV_NOPTS_VALUE) {
        // Audio and video packets arrive interleaved, so only the latest end seen so far is kept.
        const double end = (packet->pts + packet->duration) * av_q2d(stream->time_base);
        m_figures.seconds = std::max(m_figures.seconds, end);
    }
    const int written = av_interleaved_write_frame(m_output, packet);
    // The packet is emptied whether or not it was written.
    av_packet_unref(packet);
    if (written < 0) {
        return false;
    }
    if (m_output->pb != nullptr) {
        // The position is kept as a maximum so the reported size never goes back.
        m_figures.bytes = std::max<int64_t>(m_figures.bytes, avio_tell(m_output->pb));
    }
    return true;
}

ProgressFigures Muxer::Figures() {
    std::lock_guard lock(m_mutex);
    return m_figures;
}

std::string Muxer::Finish() {
    // This runs without the lock, so no encoder may still be calling Write.
    if (av_write_trailer(m_output) < 0) {
        return "Conversion failed: the output cannot be finished";
    }
    if (m_output->pb != nullptr) {
        // The size after the trailer includes the index that was written at its end.
        m_figures.bytes = std::max<int64_t>(m_figures.bytes, avio_size(m_output->pb));
    }
    // Closing flushes what is still buffered; a full disk may only show here.
    if (m_output->pb != nullptr && !(m_output->oformat->flags & AVFMT_NOFILE) &&
        (m_output->pb->error < 0 || CloseFileOutput(m_output) < 0)) {
        // When the context already holds an error, it is not closed here; OutputContextDeleter
        // closes it later.
        return "Conversion failed: the output cannot be written to its end";
    }
    return {};
}

std::string Muxer::Summary() const {
    const int64_t payload = m_videoBytes + m_audioBytes;
    // A payload of 0 gives 0 rather than a division by zero; a 162 kB file holding 160 kB of
    // payload gives 1.25.
    const double overhead = payload > 0 ? (m_figures.bytes - payload) * 100.0 / payload : 0.0;
    char line[160];
    // The kB figures are truncated by integer division.
    std::snprintf(line, sizeof line, "video:%lldkB audio:%lldkB muxing overhead %.3f%%",
                  static_cast<long long>(m_videoBytes / 1024),
                  static_cast<long long>(m_audioBytes / 1024), overhead);
    return line;
}
