// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/open_dialog_filter.h"

#include "base/translatable.h"

namespace {

// Holds the open dialog's file types in one static table of descriptions and ";"-separated
// patterns, and builds every other form from it: the classic "desc|patterns|" text, Qt's "desc
// (patterns)" entries joined by ";;", the index of the entry a dialog reports, and whether a file
// name matches any pattern. QtFilterEntry and OpenDialogListsFile each split the patterns at ";"
// and trim blanks with the same find-and-remove_prefix loop. Case is folded for ASCII letters
// only, so bytes of other scripts compare exactly.
std::string UpperCaseAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            // Only 'a' to 'z' shift. Every other byte passes unchanged, including the bytes of
            // multi-byte characters.
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// Strips spaces only and keeps tabs. Some semicolons in the pattern lists are followed by a single
// blank, so " *.qt" gives "*.qt".
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Upper-cases the last tail.size() bytes of the text and the tail, then compares them, so
// "CLIP.AVI" ends with ".avi". A tail longer than the text is turned away first, which keeps the
// substr start from wrapping below zero.
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    if (tail.size() > text.size()) {
        return false;
    }
    return UpperCaseAscii(text.substr(text.size() - tail.size())) == UpperCaseAscii(tail);
}

} // namespace

const std::vector<OpenDialogFilterEntry>& OpenDialogFilterEntries() {
    // Built once, on the first call. Every view points into string literals, so the returned
    // reference and its views stay valid for the whole run.
    static const std::vector<OpenDialogFilterEntry> entries{
        {RC_TRANSLATABLE("OpenDialogFilter", "All Supported Files"),
         "*.avi;*.mpeg;*.mpg;*.mpa;*.m1v;*.mv2;*.wma;*.wmv;*.asf;*.asx;*.mov; *.qt;*.3gp;*.3g2;"
         "*.mp3;*.mp2;*.ogg;*.aac;*.mp4;*.m4a;*.rm;*.rmvb;*.ram;*.ra;*.vob; *.dat;*.cda;*.dv; "
         "*.dif;*.wav; *.au; *.aiff;*.mjpg; *.mjpeg;*.ac3; *.gif; *.swf"},
        {RC_TRANSLATABLE("OpenDialogFilter", "3GPP Files (*.3gp)"), "*.3gp"},
        {RC_TRANSLATABLE("OpenDialogFilter", "3GPP2 Files (*.3g2)"), "*.3g2"},
        {RC_TRANSLATABLE("OpenDialogFilter", "AAC Files (*.aac)"), "*.aac"},
        {RC_TRANSLATABLE("OpenDialogFilter", "AC3 Files (*.ac3)"), "*.ac3"},
        {RC_TRANSLATABLE("OpenDialogFilter", "Audio CD Files (*.cda)"), "*.cda"},
        {RC_TRANSLATABLE("OpenDialogFilter", "AVI Files (*.avi)"), "*.avi"},
        {RC_TRANSLATABLE("OpenDialogFilter", "DV Video Files (*.dv, *.dif)"), "*.dv;*.dif"},
        {RC_TRANSLATABLE("OpenDialogFilter", "DVD VOB Files (*.vob)"), "*.vob"},
        {RC_TRANSLATABLE("OpenDialogFilter", "GIF Animated Files (*.gif)"), "*.gif"},
        {RC_TRANSLATABLE("OpenDialogFilter", "Macromedia Flash Files (*.swf)"), "*.swf"},
        {RC_TRANSLATABLE("OpenDialogFilter", "Monkey Audio Files (*.ape, *.cue)"), "*.ape;*.cue"},
        {RC_TRANSLATABLE("OpenDialogFilter", "MJpeg Video Files (*.mjpg, *.mjpeg)"),
         "*.mjpg; *.mjpeg"},
        {RC_TRANSLATABLE("OpenDialogFilter", "MP2 Files (*.mp2)"), "*.mp2"},
        {RC_TRANSLATABLE("OpenDialogFilter", "MP3 Files (*.mp3)"), "*.mp3"},
        {RC_TRANSLATABLE("OpenDialogFilter", "MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)"),
         "*.mpeg;*.mpg;*.mpa;*.m1v;*.mv2"},
        {RC_TRANSLATABLE("OpenDialogFilter", "MPEG-4 Files (*.mp4)"), "*.mp4"},
        {RC_TRANSLATABLE("OpenDialogFilter", "MPEG-4 Audio Files (*.m4a, *.mp4)"), "*.m4a; *.mp4"},
        {RC_TRANSLATABLE("OpenDialogFilter", "Ogg Vorbis Files (*.ogg)"), "*.ogg"},
        {RC_TRANSLATABLE("OpenDialogFilter", "RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)"),
         "*.rm; *.rmvb; *.ram; *.ra"},
        {RC_TRANSLATABLE("OpenDialogFilter", "QuickTime Files (*.mov, *.qt)"), "*.mov; *.qt"},
        {RC_TRANSLATABLE("OpenDialogFilter", "VCD DAT Files (*.dat)"), "*.dat"},
        {RC_TRANSLATABLE("OpenDialogFilter", "WAV Files (*.wav, *.au, *.aiff)"),
         "*.wav; *.au; *.aiff"},
        {RC_TRANSLATABLE("OpenDialogFilter", "Windows Media Files(*.wma, *.wmv, *.asf, *.asx)"),
         "*.wma;*.wmv;*.asf;*.asx"},
    };
    return entries;
}

// Each entry adds description, "|", patterns, "|", so a "|" follows the last entry as well. The
// patterns go out untrimmed, blanks included.
std::string OpenDialogFilter() {
    std::string filter;
    for (const OpenDialogFilterEntry& entry : OpenDialogFilterEntries()) {
        filter.append(entry.description).append("|").append(entry.patterns).append("|");
    }
    return filter;
}

std::string QtFilterEntry(const OpenDialogFilterEntry& entry) {
    std::string patterns;
    std::string_view rest = entry.patterns;
    for (;;) {
        const size_t semicolon = rest.find(';');
        const std::string_view pattern = TrimBlanks(rest.substr(0, semicolon));
        // Empty pieces, as ";;" or a trailing ";" would give, are skipped, so no double blank
        // appears.
        if (!pattern.empty()) {
            const std::string upper = UpperCaseAscii(pattern);
            patterns.append(patterns.empty() ? "" : " ").append(pattern);
            // A pattern with no lower-case letters would only repeat itself, so the upper-case
            // form is added only when it differs.
            if (upper != pattern) {
                patterns.append(" ").append(upper);
            }
        }
        if (semicolon == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(semicolon + 1);
    }
    return std::string(entry.description) + " (" + patterns + ")";
}

std::string QtOpenDialogFilter() {
    std::string filter;
    for (const OpenDialogFilterEntry& entry : OpenDialogFilterEntries()) {
        // The ";;" goes only between entries: it is keyed on the text built so far being empty,
        // and no entry is empty because each ends in ")".
        filter.append(filter.empty() ? "" : ";;").append(QtFilterEntry(entry));
    }
    return filter;
}

// Tries both forms of each entry in table order, building the Qt form again for each one. The
// first entry that matches wins.
int OpenDialogFilterIndex(std::string_view selectedFilter) {
    const std::vector<OpenDialogFilterEntry>& entries = OpenDialogFilterEntries();
    for (size_t index = 0; index < entries.size(); ++index) {
        if (selectedFilter == entries[index].description ||
            selectedFilter == QtFilterEntry(entries[index])) {
            return static_cast<int>(index);
        }
    }
    // Unknown or empty text falls back to entry 0, the all-supported entry, so the result is
    // always an index into the table.
    return 0;
}

// Scans every entry, including the first, which lists most extensions again. The first pattern
// that matches ends the search.
bool OpenDialogListsFile(std::string_view fileName) {
    for (const OpenDialogFilterEntry& entry : OpenDialogFilterEntries()) {
        std::string_view rest = entry.patterns;
        for (;;) {
            const size_t semicolon = rest.find(';');
            const std::string_view pattern = TrimBlanks(rest.substr(0, semicolon));
            // Every pattern is "*." and an extension.
            if (pattern.size() > 1 && pattern.front() == '*' &&
                EndsWithIgnoringCase(fileName, pattern.substr(1))) {
                return true;
            }
            if (semicolon == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(semicolon + 1);
        }
    }
    return false;
}
