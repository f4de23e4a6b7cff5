/*
 * Takes the processor's undo lock around the tree's undo calls, then flushes pending values with a
 * state copy before opening a transaction.
 */
#include "ui/kit/UndoStep.h"

#include "plugin/PluginProcessor.h"

UndoLock::UndoLock(juce::AudioProcessorValueTreeState* tree)
{
    // The lock is taken only when the tree's processor is a PluginProcessor; any other processor
    // leaves lock null.
    if (tree != nullptr)
        if (auto* processor = dynamic_cast<PluginProcessor*>(&tree->processor))
            lock = &processor->getUndoLock();
    if (lock != nullptr)
        lock->enter();
}

UndoLock::~UndoLock()
{
    if (lock != nullptr)
        lock->exit();
}

void beginUndoStep(juce::AudioProcessorValueTreeState& tree)
{
    // Without an undo manager nothing is flushed and no lock is taken.
    if (tree.undoManager == nullptr)
        return;
    const UndoLock lock(&tree);
    // The tree has no flush of its own: a copy of its state flushes it.
    tree.copyState();
    // Opened after the flush, so the values flushed just before stay in the previous transaction.
    tree.undoManager->beginNewTransaction();
}

void recordPendingValues(juce::AudioProcessorValueTreeState& tree)
{
    if (tree.undoManager == nullptr)
        return;
    const UndoLock lock(&tree);
    tree.copyState();
}
