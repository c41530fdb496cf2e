// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking the encoder about a source the media-information read found no picture in. The
// encoder is started with the source as its only input; it prints its description of the
// input and ends. Its first line tells whether it could open the source at all.
//
// The encoder runs in the background, ahead of the file in hand (LookAheadAnalysis collects
// its output into a ProbeRun; the first description usually comes with the media-information
// read's own run of the encoder, which goes on to describe a source without a picture); what
// it said is judged and turned into a row here, on the user-interface thread, when its file's
// turn comes.

#include "encoder/output_lines.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>

// One run of the encoder on a source, as collected in the background.
struct ProbeRun {
    bool started = false;
    // The encoder rejected the source (its first line was not the input header), or did not
    // answer in time. Its own process has been ended.
    bool failed = false;
    // The analysis was ended while the encoder was describing the source: no verdict.
    bool ended = false;
    // Every chunk of the encoder's output as it arrived, each ending a line.
    LineBuffer log;
    // What interrupted the reading, if anything did.
    std::exception_ptr error;
};

struct SourceProbeHooks {
    // Adds a checked row: source path, frame size, frame rate, duration.
    std::function<void(const QString&, const QString&, const QString&, const QString&)> addJobRow;
    // Scrolls the row added last into view.
    std::function<void()> showNewRow;
    // True once the analysis is given up (the main window closes): no probe adds a row any
    // more. May be empty.
    std::function<bool()> givenUp;
};

class SourceProbe {
public:
    // An encoder that neither writes nor ends (a source on a stalled network share, a named
    // pipe) would freeze the analysis for ever; after this long it is ended and the source
    // counts as rejected.
    static constexpr int kDefaultTimeLimitMs = 30000;

    explicit SourceProbe(SourceProbeHooks hooks);

    // Takes over the outcome of one probe of `sourcePath` and adds the row it earns: the
    // source's description, or for a source the second route (`directShow`) was rejected on
    // too, a row marked "Unknown". A rejected first route adds no row; the caller then applies
    // the second. Rethrows what interrupted the reading, after adding the row.
    void ApplyProbe(const QString& sourcePath, const ProbeRun& run, bool directShow);

    // Set when the encoder rejected the source (or did not answer in time).
    bool ProbeFailed() const { return m_probeFailed; }
    void ClearProbeFailed() { m_probeFailed = false; }

    // The output of the probe applied last.
    const LineBuffer& Log() const { return m_log; }

private:
    void AddProbedRow(bool directShow);
    bool GivenUp() const { return m_hooks.givenUp && m_hooks.givenUp(); }

    SourceProbeHooks m_hooks;
    bool m_probeFailed = false;
    QString m_probeSource;
    LineBuffer m_log;
};
