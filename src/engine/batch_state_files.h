// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch state files in the settings folder. Every running program keeps its own pair: the
// state ("batch-<id>.state") and a lock file beside it ("batch-<id>.lock") that it holds
// locked (flock) as long as it runs. The lock tells a running program's state from one left
// by a program that did not end normally: only the latter is offered at the next start, and
// two programs running at once never take up each other's batch.

#include "engine/batch_state.h"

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

    // Replaces the state file as a whole (written beside it, then renamed over it), so a
    // reader never sees half of it. False when it could not be written.
    bool Write(const BatchState& state);
    void Remove();

private:
    std::string m_folder;
    std::string m_statePath;
    std::string m_lockPath;
    int m_lockFd = -1;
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
    // Removes the state and its lock file.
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
