// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/file_output_io.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavutil/mem.h>
}

namespace {

// As the file protocol writes a local file: in pieces of 256 KiB, held until that much is
// there even where the muxer marks a point to flush at (after every packet). Flushing at each
// of those would be a system call for every packet.
constexpr int kBufferSize = 262144;

// Each context keeps its own position and uses positioned reads and writes, so the writing
// context and a reading one over the same descriptor never move each other.
struct Position {
    // The descriptor belongs to the caller; nothing in this file closes it.
    int fd = -1;
    int64_t offset = 0;
};

#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WriteBuffer = const uint8_t*;
#else
using WriteBuffer = uint8_t*;
#endif

// pwrite may write fewer bytes than asked, so the loop repeats until every byte is written. EINTR
// is retried, and any other error is returned at once as an AVERROR.
int WritePacket(void* opaque, WriteBuffer data, int size) {
    auto* at = static_cast<Position*>(opaque);
    int done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(at->fd, data + done, size - done, at->offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return AVERROR(errno);
        }
        done += static_cast<int>(written);
        at->offset += written;
    }
    return done;
}

int ReadPacket(void* opaque, uint8_t* data, int size) {
    auto* at = static_cast<Position*>(opaque);
    for (;;) {
        // Makes one pread per call and returns a short read as it is. Zero bytes means the end of
        // the file.
        const ssize_t got = ::pread(at->fd, data, size, at->offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return AVERROR(errno);
        }
        if (got == 0) {
            return AVERROR_EOF;
        }
        at->offset += got;
        return static_cast<int>(got);
    }
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* at = static_cast<Position*>(opaque);
    struct stat info {};
    // AVSEEK_SIZE only asks for the size and moves nothing. SEEK_END also needs the size, so both
    // go through fstat. The AVSEEK_FORCE bit is masked off.
    if ((whence & AVSEEK_SIZE) != 0 || (whence & ~AVSEEK_FORCE) == SEEK_END) {
        if (::fstat(at->fd, &info) != 0) {
            return AVERROR(errno);
        }
        if ((whence & AVSEEK_SIZE) != 0) {
            return info.st_size;
        }
    }
    int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = at->offset + offset;
        break;
    case SEEK_END:
        // For a 1000-byte file, SEEK_END with -10 gives 990.
        target = info.st_size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // A negative target is refused and the position stays. A target past the end is accepted, and
    // a later pwrite there extends the file.
    if (target < 0) {
        return AVERROR(EINVAL);
    }
    at->offset = target;
    return target;
}

// A write context gets only WritePacket and a read context only ReadPacket; both share Seek. Each
// starts at offset 0. If any allocation fails, whatever was allocated is freed.
AVIOContext* MakeContext(int fd, bool writing) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    auto* at = new (std::nothrow) Position{fd, 0};
    AVIOContext* context = buffer != nullptr && at != nullptr
                               ? avio_alloc_context(buffer, kBufferSize, writing ? 1 : 0, at,
                                                    writing ? nullptr : ReadPacket,
                                                    writing ? WritePacket : nullptr, Seek)
                               : nullptr;
    if (context == nullptr) {
        av_free(buffer);
        delete at;
        return nullptr;
    }
    context->seekable = AVIO_SEEKABLE_NORMAL;
    // Setting the minimum packet size to the whole buffer holds data back at the muxer's flush
    // points until 256 KiB have gathered.
    context->min_packet_size = kBufferSize;
    context->max_packet_size = kBufferSize;
    return context;
}

int FreeContext(AVIOContext** context) {
    if (*context == nullptr) {
        return 0;
    }
    AVIOContext* pb = *context;
    if (pb->write_flag) {
        // Flushing first sends the buffered bytes to the file. The error read afterwards therefore
        // also covers that last write.
        avio_flush(pb);
    }
    const int error = pb->error;
    // Frees the context's Position and buffer, but not the descriptor.
    delete static_cast<Position*>(pb->opaque);
    av_freep(&pb->buffer);
    avio_context_free(context);
    return error < 0 ? error : 0;
}

// Kept in the format context's opaque field so the io_open callback can find the descriptor.
struct OutputFd {
    int fd;
};

int OpenForMuxer(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary**) {
    // Only the muxer's second look at its own file comes here.
    const auto* output = static_cast<const OutputFd*>(s->opaque);
    // Refuses any write, a missing url, or any url other than the output's own. A permitted read
    // gets a new context with its own position from 0, so the writing context's offset is
    // untouched.
    if (output == nullptr || (flags & AVIO_FLAG_WRITE) != 0 || s->url == nullptr ||
        std::strcmp(url, s->url) != 0) {
        return AVERROR(EPERM);
    }
    *pb = MakeContext(output->fd, false);
    return *pb != nullptr ? 0 : AVERROR(ENOMEM);
}

// Frees a read context opened by OpenForMuxer.
int CloseForMuxer(AVFormatContext*, AVIOContext* pb) {
    return FreeContext(&pb);
}

} // namespace

// AVFMT_FLAG_CUSTOM_IO marks pb as the caller's, so it is released by CloseFileOutput and not by
// libavformat. The io_open and io_close2 callbacks let the muxer reopen its own file for reading.
bool OpenFileOutput(AVFormatContext* output, int fd) {
    auto* held = new (std::nothrow) OutputFd{fd};
    output->pb = held != nullptr ? MakeContext(fd, true) : nullptr;
    if (output->pb == nullptr) {
        delete held;
        return false;
    }
    output->opaque = held;
    output->io_open = OpenForMuxer;
    output->io_close2 = CloseForMuxer;
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
    return true;
}

// Flushes and frees the write context and the held descriptor record. The descriptor itself stays
// open for the caller to close.
int CloseFileOutput(AVFormatContext* output) {
    const int result = FreeContext(&output->pb);
    delete static_cast<OutputFd*>(output->opaque);
    output->opaque = nullptr;
    return result;
}
