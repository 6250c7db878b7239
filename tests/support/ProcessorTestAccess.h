#pragma once

#include "processor/PluginProcessor.h"

/** What tests read of the processor's insides: the signal chain's bookkeeping. */
struct ProcessorTestAccess
{
    static const rwgl7304::SignalChain& chain (const RWGL7304AudioProcessor& processor) { return processor.signalChain; }

    /** Samples the internal chunk holds; 0 while not prepared. */
    static int maxChunkSize (const RWGL7304AudioProcessor& processor) { return chain (processor).maxChunkSize; }
    /** Length of each half of the EQ/compressor order crossfade, samples. */
    static int orderFadeLength (const RWGL7304AudioProcessor& processor) { return chain (processor).stageOrder.getFadeLength(); }
    /** The sample rate the engines were last prepared with. */
    static double sampleRate (const RWGL7304AudioProcessor& processor) { return chain (processor).currentSampleRate; }
};
