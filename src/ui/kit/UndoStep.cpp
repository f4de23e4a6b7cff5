#include "ui/kit/UndoStep.h"

#include "plugin/PluginProcessor.h"

void beginUndoStep(juce::AudioProcessorValueTreeState& tree)
{
    if (tree.undoManager == nullptr)
        return;
    if (auto* processor = dynamic_cast<PluginProcessor*>(&tree.processor))
    {
        const juce::ScopedLock lock(processor->getUndoLock());
        tree.undoManager->beginNewTransaction();
        return;
    }
    tree.undoManager->beginNewTransaction();
}
