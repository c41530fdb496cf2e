// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/covers_and_tags.h"

#include <cstring>
#include <string>

namespace {

// The tags every player shows; the muxers map them to each format's own fields.
constexpr const char* kUsualTags[] = {"title", "artist", "album", "album_artist", "track",
                                      "disc",  "date",   "year",  "genre",        "comment"};

bool IsCover(const AVStream* stream) {
    const AVCodecParameters* p = stream->codecpar;
    return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0 &&
           stream->attached_pic.size > 0 &&
           (p->codec_id == AV_CODEC_ID_MJPEG || p->codec_id == AV_CODEC_ID_PNG);
}

// The front cover where the source says which picture it is (ID3v2 and FLAC give the picture
// type as the stream's comment), else the first picture.
int FrontCover(const AVFormatContext* input) {
    int first = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (!IsCover(stream)) {
            continue;
        }
        const AVDictionaryEntry* kind = av_dict_get(stream->metadata, "comment", nullptr, 0);
        if (kind != nullptr && std::strcmp(kind->value, "Cover (front)") == 0) {
            return static_cast<int>(i);
        }
        if (first < 0) {
            first = static_cast<int>(i);
        }
    }
    return first;
}

bool TakesCover(const std::string& muxer, bool id3v2) {
    if (muxer == "mp3") {
        return id3v2; // the picture lives in the ID3v2 tag
    }
    return muxer == "ipod" || muxer == "mp4" || muxer == "mov";
}

} // namespace

CoverStream AddCover(const AVFormatContext* input, AVFormatContext* output, bool soundOnly,
                     bool id3v2) {
    CoverStream cover;
    if (!soundOnly || !TakesCover(output->oformat->name, id3v2)) {
        return cover;
    }
    const int index = FrontCover(input);
    if (index < 0) {
        return cover;
    }
    const AVStream* in = input->streams[index];
    AVStream* out = avformat_new_stream(output, nullptr);
    if (out == nullptr || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) {
        return cover;
    }
    out->codecpar->codec_tag = 0; // the output's own tag for the picture's codec
    out->disposition = AV_DISPOSITION_ATTACHED_PIC;
    out->time_base = in->time_base;
    av_dict_copy(&out->metadata, in->metadata, 0);
    // The cover never gets a second packet. Without a limit the muxer would hold the sound
    // back, waiting for one, until it is ten seconds ahead; there is nothing to interleave.
    output->max_interleave_delta = 1;
    cover.inputIndex = index;
    cover.outputIndex = out->index;
    return cover;
}

void CopyTags(const AVFormatContext* input, int audioIndex, AVFormatContext* output) {
    av_dict_copy(&output->metadata, input->metadata, 0);
    if (audioIndex < 0) {
        return;
    }
    const AVDictionary* streamTags = input->streams[audioIndex]->metadata;
    for (const char* key : kUsualTags) {
        const AVDictionaryEntry* tag = av_dict_get(streamTags, key, nullptr, 0);
        if (tag != nullptr) {
            av_dict_set(&output->metadata, key, tag->value, AV_DICT_DONT_OVERWRITE);
        }
    }
}

bool WriteCover(const AVFormatContext* input, const CoverStream& cover, AVFormatContext* output) {
    if (cover.outputIndex < 0) {
        return true;
    }
    PacketPtr packet = MakePacket();
    if (!packet ||
        av_packet_ref(packet.get(), &input->streams[cover.inputIndex]->attached_pic) < 0) {
        return false;
    }
    packet->stream_index = cover.outputIndex;
    packet->pts = 0;
    packet->dts = 0;
    packet->flags |= AV_PKT_FLAG_KEY;
    return av_write_frame(output, packet.get()) >= 0;
}
