// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_templates.h"

#include "profiles/profile_catalogue.h"

#include <array>

namespace {

using F = CommandFragments;

// A piece names a fragment by member pointer. Fixed leaves the pointer null, which is how
// ApplyTemplate tells the two kinds apart.
constexpr TemplatePiece Piece(std::string F::*fragment) {
    return TemplatePiece{fragment, {}};
}
constexpr TemplatePiece Fixed(std::string_view text) {
    return TemplatePiece{nullptr, text};
}

// Fixed option texts. Each begins with one blank; three also end with one.
constexpr std::string_view kMpeg4Video = " -vcodec \"mpeg4\" ";
// The fixed codec texts end without a blank; the fragment that follows them supplies its own
// leading one.
constexpr std::string_view kAacAudio = " -acodec \"mpeg4aac\"";
constexpr std::string_view kBitrateTolerance = " -bt \"60\" ";
constexpr std::string_view kAmrAudio = " -acodec \"amr_nb\"";
constexpr std::string_view k3gpContainer = " -f 3gp";
constexpr std::string_view kQuickTimeVideo = " -vcodec \"mpeg4_qt\"";
constexpr std::string_view kQuickTimeAudio = " -acodec \"mpeg4aac_qt\"";
constexpr std::string_view kQuickTimeContainer = " -f qt";
constexpr std::string_view kNoVideo = " -vn ";
constexpr std::string_view kMp3Audio = " -id3v1 -id3v2 -acodec \"mp3\"";
// The WAVE template drops the video yet still passes a fixed 400x300 size.
constexpr std::string_view kWaveNoVideo = " -vn -s 400x300";

// Each array keeps its pieces in command-line order. The arrays live for the whole program, so the
// spans in the templates below never dangle. The player template takes the selected video codec
// but pins AAC audio.
const std::array kPlayerPieces{
    Piece(&F::ExePrefix),       Piece(&F::InputArg),      Piece(&F::VideoCodecArg),
    Piece(&F::VideoBitrateArg), Piece(&F::FrameRateArg),  Fixed(kAacAudio),
    Piece(&F::AudioBitrateArg), Piece(&F::SampleRateArg), Piece(&F::ChannelsArg),
    Piece(&F::VideoSizeArg),    Piece(&F::OutputArg),
};

// This differs from the player template only in pinning the MPEG-4 video codec, so the video codec
// selector has no effect here.
const std::array kHandheldPieces{
    Piece(&F::ExePrefix),       Piece(&F::InputArg),      Fixed(kMpeg4Video),
    Piece(&F::VideoBitrateArg), Piece(&F::FrameRateArg),  Fixed(kAacAudio),
    Piece(&F::AudioBitrateArg), Piece(&F::SampleRateArg), Piece(&F::ChannelsArg),
    Piece(&F::VideoSizeArg),    Piece(&F::OutputArg),
};

// This adds the bitrate tolerance and pins AMR audio, so the audio codec selector has no effect.
const std::array kMobilePieces{
    Piece(&F::ExePrefix),       Piece(&F::InputArg),        Piece(&F::VideoCodecArg),
    Piece(&F::VideoBitrateArg), Piece(&F::FrameRateArg),    Fixed(kBitrateTolerance),
    Fixed(kAmrAudio),           Piece(&F::AudioBitrateArg), Piece(&F::SampleRateArg),
    Piece(&F::ChannelsArg),     Piece(&F::VideoSizeArg),    Piece(&F::OutputArg),
};

// The 3G2 file is written by the 3GP muxer; it keeps its own extension from the output name.
const std::array kMobile2Pieces{
    Piece(&F::ExePrefix),       Piece(&F::InputArg),        Piece(&F::VideoCodecArg),
    Piece(&F::VideoBitrateArg), Piece(&F::FrameRateArg),    Fixed(kBitrateTolerance),
    Fixed(kAmrAudio),           Piece(&F::AudioBitrateArg), Piece(&F::SampleRateArg),
    Piece(&F::ChannelsArg),     Piece(&F::VideoSizeArg),    Fixed(k3gpContainer),
    Piece(&F::OutputArg),
};

// QuickTime pins both codecs and the container, leaving the bitrates, rates, channels and size to
// the selectors.
const std::array kQuickTimePieces{
    Piece(&F::ExePrefix),       Piece(&F::InputArg),        Fixed(kQuickTimeVideo),
    Piece(&F::VideoBitrateArg), Piece(&F::FrameRateArg),    Fixed(kQuickTimeAudio),
    Piece(&F::AudioBitrateArg), Piece(&F::SampleRateArg),   Piece(&F::ChannelsArg),
    Piece(&F::VideoSizeArg),    Fixed(kQuickTimeContainer), Piece(&F::OutputArg),
};

// Audio only: there are no video codec, video bitrate, frame rate or size fragments, and -vn comes
// before the output path.
const std::array kM4aPieces{
    Piece(&F::ExePrefix),     Piece(&F::InputArg),    Fixed(kAacAudio), Piece(&F::AudioBitrateArg),
    Piece(&F::SampleRateArg), Piece(&F::ChannelsArg), Fixed(kNoVideo),  Piece(&F::OutputArg),
};

// Unlike M4A, no -vn is added; the ID3 switches come with the fixed MP3 codec.
const std::array kMp3Pieces{
    Piece(&F::ExePrefix),       Piece(&F::InputArg),      Fixed(kMp3Audio),
    Piece(&F::AudioBitrateArg), Piece(&F::SampleRateArg), Piece(&F::ChannelsArg),
    Piece(&F::OutputArg),
};

// The only template that takes the audio codec and aspect ratio from the selectors.
const std::array kWavePieces{
    Piece(&F::ExePrefix),       Piece(&F::InputArg),      Piece(&F::AspectAudioCodecArg),
    Piece(&F::AudioBitrateArg), Piece(&F::SampleRateArg), Piece(&F::ChannelsArg),
    Fixed(kWaveNoVideo),        Piece(&F::OutputArg),
};

} // namespace

const CommandTemplate PlayerTemplate{"PlayerTemplate", kPlayerPieces};
const CommandTemplate HandheldTemplate{"HandheldTemplate", kHandheldPieces};
const CommandTemplate MobileTemplate{"MobileTemplate", kMobilePieces};
const CommandTemplate Mobile2Template{"Mobile2Template", kMobile2Pieces};
const CommandTemplate QuickTimeTemplate{"QuickTimeTemplate", kQuickTimePieces};
const CommandTemplate M4aTemplate{"M4aTemplate", kM4aPieces};
const CommandTemplate Mp3Template{"Mp3Template", kMp3Pieces};
const CommandTemplate WaveTemplate{"WaveTemplate", kWavePieces};

// Several codes share a template: 0, 3 and 6 use the player one, and seven codes use the handheld
// one. Any code not listed returns nullptr.
const CommandTemplate* TemplateForProfileCode(int32_t profileCode) {
    switch (profileCode) {
    case 0:
    case 3:
    case 6:
        return &PlayerTemplate;
    case 48:
    case 57:
    case 58:
    case 60:
    case 61:
    case 62:
    case 63:
        return &HandheldTemplate;
    case 15:
        return &MobileTemplate;
    case 16:
        return &Mobile2Template;
    case 21:
        return &QuickTimeTemplate;
    case 27:
        return &M4aTemplate;
    case 28:
        return &Mp3Template;
    case 31:
        return &WaveTemplate;
    default:
        return nullptr;
    }
}

// Pieces are appended in order with nothing between them. In the MP3 template, for example, an
// audio bitrate fragment ' -ab "128"' follows the fixed ' -id3v1 -id3v2 -acodec "mp3"' directly.
std::string ApplyTemplate(const CommandTemplate& commandTemplate,
                          const CommandFragments& fragments) {
    std::string line;
    for (const TemplatePiece& piece : commandTemplate.pieces) {
        if (piece.fragment != nullptr) {
            // Only pieces with a non-null fragment pointer are dereferenced; every other piece
            // contributes its fixed text.
            line += fragments.*(piece.fragment);
        } else {
            line += piece.fixedText;
        }
    }
    return line;
}

void BuildProfileCommand(std::string_view outputFormatText, const CommandFragments& fragments,
                         std::string& commandLine) {
    const OutputProfile* profile = FindProfile(outputFormatText);
    if (profile == nullptr) {
        return;
    }
    // A profile whose code has no template also leaves commandLine as it was passed in, not only a
    // text that names no profile.
    if (const CommandTemplate* commandTemplate = TemplateForProfileCode(profile->profileCode)) {
        commandLine = ApplyTemplate(*commandTemplate, fragments);
    }
}
