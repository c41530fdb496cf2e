// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/source_probe.h"

#include "analysis/probe_parser.h"

namespace {

QString FromText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

SourceProbe::SourceProbe(SourceProbeHooks hooks) : m_hooks(std::move(hooks)) {}

void SourceProbe::ApplyProbe(const QString& sourcePath, const ProbeRun& run, bool directShow) {
    m_probeFailed = false;
    if (GivenUp()) {
        return;
    }
    m_probeSource = sourcePath;
    m_log = run.log;
    m_probeFailed = run.failed;
    if (run.error) {
        // Whatever was read so far still earns the source its row.
        AddProbedRow(directShow);
        std::rethrow_exception(run.error);
    }
    if (!run.started || run.ended) {
        // No row and no second route: the encoder is missing or broken, not the source; or
        // the analysis was ended while the encoder was describing it.
        return;
    }
    AddProbedRow(directShow);
}

void SourceProbe::AddProbedRow(bool directShow) {
    if (!m_probeFailed) {
        const ProbeResult probeResult = ParseProbeOutput(m_log.Lines());
        if (m_hooks.addJobRow) {
            m_hooks.addJobRow(m_probeSource, FromText(probeResult.frameSizeText),
                              FromText(probeResult.frameRateText),
                              FromText(probeResult.durationText));
        }
        if (m_hooks.showNewRow) {
            m_hooks.showNewRow();
        }
    } else if (directShow && m_hooks.addJobRow) {
        m_hooks.addJobRow(m_probeSource, QStringLiteral("Unknown"), QString(), QString());
    }
}
