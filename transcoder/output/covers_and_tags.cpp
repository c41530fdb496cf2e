// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/covers_and_tags.h"

#include <cstring>
#include <string>

namespace {

// The tags people read, and the only ones a converted file takes from its source; the muxers
// map them to each format's own fields. What else a container holds describes the source file
// itself (major_brand, minor_version, compatible_brands, encoder, handler names, creation
// times): copied, it would only be wrong about the new file, and shows as stray frames in
// players and tag editors.
constexpr const char* kUsualTags[] = {"title",    "artist",    "album",  "album_artist", "track",
                                      "disc",     "date",      "year",   "genre",        "comment",
                                      "composer", "performer", "lyrics", "copyright"};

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
    const AVDictionary* streamTags =
        audioIndex >= 0 ? input->streams[audioIndex]->metadata : nullptr;
    for (const char* key : kUsualTags) {
        // Looked up without regard to case: Vorbis comments and some taggers write "TITLE".
        const AVDictionaryEntry* tag = av_dict_get(input->metadata, key, nullptr, 0);
        if (tag == nullptr && streamTags != nullptr) {
            tag = av_dict_get(streamTags, key, nullptr, 0);
        }
        if (tag != nullptr) {
            av_dict_set(&output->metadata, key, tag->value, 0);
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
