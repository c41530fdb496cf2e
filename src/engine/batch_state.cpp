// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_state.h"

#include "encoder/encoder_contract.h"

#include <algorithm>
#include <charconv>

namespace {

// The snapshot's first line is this text, a space and kFormatVersion; ParseBatchState refuses a
// text that starts any other way.
constexpr std::string_view kMagic = "Kestrel Ravelcast batch";
// The journal header also carries the snapshot's generation after the version, so ApplyJournal's
// header match fails for a journal left from an earlier snapshot.
constexpr std::string_view kJournalMagic = "Kestrel Ravelcast journal";
// Lines added since the first files were written are optional, so those files still read: the
// snapshot's generation ("generation", 0 when missing) and, after a row, the row's sub-folder
// ("in").
constexpr int kFormatVersion = 1;
// The final line of every complete snapshot; a text whose last line is anything else is taken as
// cut short and refused.
constexpr std::string_view kEndLine = "end";

// Fields are separated by tabs and records by line ends; a file name may hold either, so both
// (and the backslash that escapes them) are written as escapes.
std::string Escape(std::string_view text) {
    // Each tab, line end or backslash becomes a backslash and a letter: a name "a<tab>b" is
    // written as "a\tb", so SplitFields never splits inside a value.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes Escape. A backslash at the very end, or before anything but a backslash, t, n or r, makes
// the whole field invalid instead of being guessed at.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A lone trailing backslash means the field was cut short or not written by Escape.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Always yields at least one field: an empty line gives one empty field, and "a<tab>" gives "a"
// and "". The views point into `line`'s text and live only as long as it does.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

// The whole text must be the number: "1x" and "" both give nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Waiting leaves the switch and reaches the 'w' at the end.
char PhaseLetter(SavedRowPhase phase) {
    switch (phase) {
    case SavedRowPhase::Running:
        return 'r';
    case SavedRowPhase::Ended:
        return 'e';
    case SavedRowPhase::Waiting:
        break;
    }
    return 'w';
}

std::optional<SavedRowPhase> PhaseFrom(std::string_view text) {
    if (text == "w") {
        return SavedRowPhase::Waiting;
    }
    if (text == "r") {
        return SavedRowPhase::Running;
    }
    if (text == "e") {
        return SavedRowPhase::Ended;
    }
    return std::nullopt;
}

// Needs exactly two fields with `key` first; a raw tab inside the value would make a third field,
// which Escape prevents.
std::optional<std::string> ValueOf(std::string_view line, std::string_view key) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != 2 || fields[0] != key) {
        return std::nullopt;
    }
    return Unescape(fields[1]);
}

// Layout: "row", checked 0/1, phase letter, output path, output-existed 0/1, then every cell. The
// sub-folder is kept apart, on the snapshot's "in" line or in the journal record's own field.
void AppendRowLine(std::string& text, const SavedRow& row) {
    text += "row\t";
    text += row.checked ? '1' : '0';
    text += '\t';
    text += PhaseLetter(row.phase);
    text += '\t';
    text += Escape(row.outputPath);
    text += '\t';
    text += row.outputExisted ? '1' : '0';
    for (const std::string& cell : row.cells) {
        text += '\t';
        text += Escape(cell);
    }
    text += '\n';
}

// One "row" line, its fields already split.
std::optional<SavedRow> ParseRowFields(const std::vector<std::string_view>& fields) {
    // With at least six fields there is at least one cell, so cells.front() below always exists.
    constexpr std::size_t firstCell = 5;
    if (fields.size() < firstCell + 1 || fields[0] != "row" ||
        (fields[1] != "0" && fields[1] != "1") || (fields[4] != "0" && fields[4] != "1")) {
        return std::nullopt;
    }
    SavedRow row;
    row.checked = fields[1] == "1";
    const std::optional<SavedRowPhase> phase = PhaseFrom(fields[2]);
    std::optional<std::string> outputPath = Unescape(fields[3]);
    if (!phase || !outputPath) {
        return std::nullopt;
    }
    row.phase = *phase;
    row.outputPath = std::move(*outputPath);
    row.outputExisted = fields[4] == "1";
    for (std::size_t f = firstCell; f < fields.size(); ++f) {
        std::optional<std::string> cell = Unescape(fields[f]);
        if (!cell) {
            return std::nullopt;
        }
        row.cells.push_back(std::move(*cell));
    }
    // A row without a source path is not a row of the job list.
    if (row.cells.front().empty()) {
        return std::nullopt;
    }
    return row;
}

// Unlike ParseInt this reads an unsigned 64-bit count, for generations and journal indexes.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Writes header, format, folder and generation lines, then each row's line followed, only when its
// sub-folder is non-empty, by an "in" line, and finally the end line.
std::string FormatBatchState(const BatchState& state) {
    std::string text;
    text += kMagic;
    text += ' ';
    text += std::to_string(kFormatVersion);
    text += '\n';
    text += "format\t" + Escape(state.outputFormat) + '\n';
    text += "folder\t" + Escape(state.outputFolder) + '\n';
    text += "generation\t" + std::to_string(state.generation) + '\n';
    for (const SavedRow& row : state.rows) {
        AppendRowLine(text, row);
        if (!row.outputSubfolder.empty()) {
            text += "in\t" + Escape(row.outputSubfolder) + '\n';
        }
    }
    text += kEndLine;
    text += '\n';
    return text;
}

std::optional<BatchState> ParseBatchState(std::string_view text) {
    std::vector<std::string_view> lines;
    // Every line, the last included, must end in a line end; text stopping mid-line is refused.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt; // every line of a complete file ends with a line end
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // Four lines at least: header, format, folder and end. A list with no rows and no generation
    // line passes this check.
    if (lines.size() < 4 || lines.back() != kEndLine) {
        return std::nullopt;
    }
    const std::string_view header = lines[0];
    // The header must be the magic, a space and at least one more character; a version of 1 is
    // accepted, while a 2 from a newer program is refused.
    if (header.substr(0, kMagic.size()) != kMagic || header.size() < kMagic.size() + 2 ||
        header[kMagic.size()] != ' ') {
        return std::nullopt;
    }
    const std::optional<int> version = ParseInt(header.substr(kMagic.size() + 1));
    if (!version || *version != kFormatVersion) {
        return std::nullopt;
    }
    BatchState state;
    const std::optional<std::string> format = ValueOf(lines[1], "format");
    const std::optional<std::string> folder = ValueOf(lines[2], "folder");
    if (!format || !folder) {
        return std::nullopt;
    }
    state.outputFormat = *format;
    state.outputFolder = *folder;
    std::size_t firstRow = 3;
    // The generation line is optional for older files; without it the generation stays 0 and rows
    // start at lines[3], which may already be the end line.
    if (lines[3].substr(0, 11) == "generation\t") {
        const std::optional<std::string> generation = ValueOf(lines[3], "generation");
        const std::optional<std::uint64_t> count =
            generation ? ParseCount(*generation) : std::nullopt;
        if (!count) {
            return std::nullopt;
        }
        state.generation = *count;
        firstRow = 4;
    }
    // Stopping at i + 1 < size keeps the final end line out of the rows.
    for (std::size_t i = firstRow; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> fields = SplitFields(lines[i]);
        // An "in" line belongs to the row just before it; one before any row, or a second one for
        // the same row, rejects the whole file.
        if (fields[0] == "in") {
            std::optional<std::string> subfolder = ValueOf(lines[i], "in");
            if (!subfolder || state.rows.empty() || !state.rows.back().outputSubfolder.empty()) {
                return std::nullopt;
            }
            state.rows.back().outputSubfolder = std::move(*subfolder);
            continue;
        }
        std::optional<SavedRow> row = ParseRowFields(fields);
        if (!row) {
            return std::nullopt;
        }
        state.rows.push_back(std::move(*row));
    }
    return state;
}

// For generation 7 this gives the journal magic followed by " 1 7" and a line end.
std::string FormatJournalHeader(std::uint64_t generation) {
    return std::string(kJournalMagic) + ' ' + std::to_string(kFormatVersion) + ' ' +
           std::to_string(generation) + '\n';
}

// Fields: the index, the escaped sub-folder, then the complete row line with its own line end, so
// ApplyJournal finds the row from the third field on.
std::string FormatJournalRecord(std::size_t index, const SavedRow& row) {
    std::string text = std::to_string(index);
    text += '\t';
    text += Escape(row.outputSubfolder);
    text += '\t';
    AppendRowLine(text, row);
    return text;
}

// The header is compared byte for byte, generation included; on a mismatch the state is left
// untouched and 0 is returned.
std::size_t ApplyJournal(BatchState& state, std::string_view journal) {
    const std::string header = FormatJournalHeader(state.generation);
    if (journal.substr(0, header.size()) != header) {
        return 0;
    }
    journal.remove_prefix(header.size());
    std::size_t applied = 0;
    for (;;) {
        const std::size_t end = journal.find('\n');
        if (end == std::string_view::npos) {
            return applied; // nothing more, or a line cut short
        }
        const std::vector<std::string_view> fields = SplitFields(journal.substr(0, end));
        journal.remove_prefix(end + 1);
        // The row's index, its sub-folder, then the row as a snapshot writes it.
        const std::optional<std::uint64_t> index = ParseCount(fields[0]);
        // An index past the snapshot's rows stops reading: journal lines only replace rows, never
        // add them.
        if (!index || *index >= state.rows.size() || fields.size() < 2) {
            return applied;
        }
        std::optional<std::string> subfolder = Unescape(fields[1]);
        std::optional<SavedRow> row =
            ParseRowFields(std::vector<std::string_view>(fields.begin() + 2, fields.end()));
        if (!subfolder || !row) {
            return applied;
        }
        row->outputSubfolder = std::move(*subfolder);
        // Records are applied in order, so when one row appears several times the last record
        // wins.
        state.rows[*index] = std::move(*row);
        ++applied;
    }
}

RestorePlan PlanRestore(const BatchState& state, std::size_t progressColumn,
                        std::size_t framesColumn) {
    RestorePlan plan;
    // Each row is taken by value, so the plan's rows are changed copies and `state` stays as it
    // was.
    for (SavedRow row : state.rows) {
        // Pads the cells so both column indexes are valid: with columns 3 and 5, a row of 4 cells
        // grows to 6, the new ones empty.
        row.cells.resize(std::max(row.cells.size(), std::max(progressColumn, framesColumn) + 1));
        if (row.phase == SavedRowPhase::Running) {
            // The output path itself is listed for removal only when no file stood there before
            // the run; the path PendingOutputPath gives for it is listed in both cases.
            if (!row.outputPath.empty()) {
                if (!row.outputExisted) {
                    plan.filesToRemove.push_back(row.outputPath);
                }
                plan.filesToRemove.push_back(PendingOutputPath(row.outputPath));
            }
            row.checked = true;
            row.cells[progressColumn].clear();
            row.cells[framesColumn].clear();
        } else if (row.phase == SavedRowPhase::Ended && row.cells[progressColumn] == "Done") {
            row.checked = false;
        }
        // Every restored row is Waiting with no output path and no earlier file on record, so a
        // new run treats it as not yet started.
        row.phase = SavedRowPhase::Waiting;
        row.outputPath.clear();
        row.outputExisted = false;
        plan.rows.push_back(std::move(row));
    }
    return plan;
}
