// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_reader.h"

#include "input/source_clock.h"

namespace {

// Read errors in a row before the input counts as ended.
constexpr int kMaxReadErrors = 64;

} // namespace

// Packets of streams marked AVDISCARD_ALL are dropped by the demuxer and never reach the loop
// below; only the chosen video and audio stream keep AVDISCARD_DEFAULT.
bool ReadInput(AVFormatContext* input, const ReadStreams& streams, bool tolerant, StallGuard& guard,
               const std::atomic<bool>& stop) {
    bool videoOpen = streams.videoIndex >= 0;
    bool audioOpen = streams.audioIndex >= 0;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const int index = static_cast<int>(i);
        const bool used = index == streams.videoIndex || index == streams.audioIndex;
        input->streams[i]->discard = used ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }

    PacketItem item{MakePacket()};
    SourceClock clock(input);
    int errorsInRow = 0;
    // If the first packet cannot be allocated, the loop never runs and the result is false.
    bool readToEnd = item.data != nullptr;
    while (!stop.load() && item.data) {
        AVPacket* packet = item.data.get();
        const int read = av_read_frame(input, packet);
        if (read < 0) {
            if (read == AVERROR_EOF) {
                break;
            }
            // Reading ends on a stall, on the 65th error in a row, or on the plain route at any
            // error other than EAGAIN. After such an end the result is true only on the tolerant
            // route without a stall.
            if (guard.Stalled() || ++errorsInRow > kMaxReadErrors ||
                (!tolerant && read != AVERROR(EAGAIN))) {
                readToEnd = tolerant && !guard.Stalled();
                break;
            }
            // Any other failed read is simply retried. errorsInRow counts the retries and goes
            // back to zero at the next good packet.
            continue;
        }
        errorsInRow = 0;
        guard.Touch();
        // Every packet read goes through the clock in file order, even one whose sink has closed,
        // so each stream's expected next time stays current.
        clock.Mend(packet, input->streams[packet->stream_index]);
        // A sink returns false to refuse more packets. Its stream is still read after that, and
        // its packets are dropped by the unref below.
        if (videoOpen && packet->stream_index == streams.videoIndex) {
            videoOpen = streams.video(item);
        } else if (audioOpen && packet->stream_index == streams.audioIndex) {
            audioOpen = streams.audio(item);
        }
        // If the sink left the packet in item.data, it is unreferenced and the same AVPacket is
        // reused. If the sink moved it out, a new one is made, and a failed allocation ends the
        // loop with false.
        if (item.data) {
            av_packet_unref(item.data.get());
        } else {
            // The sink kept the packet.
            item.data = MakePacket();
            readToEnd = readToEnd && item.data != nullptr;
        }
    }
    // On stop, no sink gets the end marker. Otherwise only the sinks that are still open get it.
    if (!stop.load()) {
        PacketItem end = PacketItem::End(AV_NOPTS_VALUE);
        if (videoOpen) {
            streams.video(end);
        }
        if (audioOpen) {
            streams.audio(end);
        }
    }
    return readToEnd;
}
