// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch state files in the settings folder. Every running program keeps its own set: the
// snapshot ("batch-<id>.state"), its journal ("batch-<id>.journal") and a lock file beside them
// ("batch-<id>.lock") that it holds locked (flock) as long as it runs. The lock tells a running
// program's state from one left by a program that did not end normally: only the latter is offered
// at the next start, and two programs running at once never take up each other's batch.

#include "engine/batch_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// This program's own pair, locked from construction until destruction, which removes both.
class OwnBatchStateFile {
public:
    // `folder` ends in "/"; it is created if missing.
    explicit OwnBatchStateFile(std::string folder);
    ~OwnBatchStateFile();
    OwnBatchStateFile(const OwnBatchStateFile&) = delete;
    OwnBatchStateFile& operator=(const OwnBatchStateFile&) = delete;

    // Replaces the snapshot as a whole (written beside it, flushed, then renamed over it), so a
    // reader never sees half of it, and starts an empty journal for it. The state's generation
    // is set here. False when it could not be written.
    bool Write(BatchState& state);
    // Appends journal lines (FormatJournalRecord) and flushes them to the disk before it
    // returns. False when there is no snapshot to add them to or they could not be written.
    bool Append(const std::string& records);
    // Whether the journal has grown well past its snapshot (or there is none to append to), so
    // that a fresh snapshot is due.
    bool JournalWantsFolding() const;
    void Remove();

private:
    void DropJournal();

    std::string m_folder;
    std::string m_statePath;
    std::string m_journalPath;
    std::string m_lockPath;
    int m_lockFd = -1;
    int m_journalFd = -1;
    std::uint64_t m_generation = 0;
    std::size_t m_snapshotBytes = 0;
    std::size_t m_journalBytes = 0;
};

// A state left by a program that did not end normally, locked while this program decides.
class LeftoverBatch {
public:
    LeftoverBatch(std::string statePath, std::string lockPath, int lockFd, BatchState state);
    ~LeftoverBatch(); // lets go of the lock; the files stay unless Discard was called
    LeftoverBatch(LeftoverBatch&& other) noexcept;
    LeftoverBatch& operator=(LeftoverBatch&&) = delete;
    LeftoverBatch(const LeftoverBatch&) = delete;
    LeftoverBatch& operator=(const LeftoverBatch&) = delete;

    const BatchState& State() const { return m_state; }
    // Removes the state, its journal and its lock file.
    void Discard();

private:
    std::string m_statePath;
    std::string m_lockPath;
    int m_lockFd = -1;
    BatchState m_state;
};

// Looks through `folder` for state files no running program holds. Damaged, foreign or newer
// ones are removed on the way, without a word; of the good ones the newest is returned, the
// others wait for a later start.
std::optional<LeftoverBatch> TakeLeftoverBatch(const std::string& folder);
