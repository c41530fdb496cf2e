// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A song's cover and tags, kept in its converted copy. Music libraries are full of covers, and
// a converted library without them looks broken in every player. The cover is not video: it
// is a stream with one packet, the picture, which goes to the output as it is (an ID3v2 APIC
// frame in MP3, a covr atom in the MP4 family). Tag values never reach the console report:
// one could hold a failure word or "time", which the main program would misread.

#include "ffmpeg_ptr.h"

struct CoverStream {
    int inputIndex = -1;
    int outputIndex = -1;
};

// Adds the source's front cover to an output meant for sound only (a container without video,
// or video turned off), where its container can carry a picture (MP3 with an ID3v2 tag, the
// MP4 family); nothing for any other output: a video profile's player shows no cover. Called
// once the sound's stream is in place, before the header is written.
CoverStream AddCover(const AVFormatContext* input, AVFormatContext* output, bool soundOnly,
                     bool id3v2);

// The tags people read (title, artist, album, album artist, track, disc, date, genre, comment,
// composer and a few more), each from the container or else from the sound's stream, where Ogg
// and FLAC keep them. The container's technical fields are not copied.
void CopyTags(const AVFormatContext* input, int audioIndex, AVFormatContext* output);

// Writes the cover's picture once, right after the header and before any sound. False when
// the output cannot take it.
bool WriteCover(const AVFormatContext* input, const CoverStream& cover, AVFormatContext* output);
