// The analyser as a user sees it, after some music, with bands set, hovered and compared.

#include "Renders.h"
#include "processor/parameters/ParameterIds.h"
#include "tests/ui/analyser/AnalyserViewFixture.h"

namespace renders
{
namespace
{
using namespace analysertest;
namespace id = ParameterIds;

/** Programme-like output: noise falling 3 dB per octave plus two tones. */
void feedMusic (ViewFixture& f, int blocks)
{
    // One stereo buffer is reused for every block. The fixed seed makes every run feed the same
    // signal, so the renders repeat exactly.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);
    float pink[2] {};

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < 512; ++i)
        {
            // n is the absolute sample index, so the tones run on across block boundaries without
            // a phase jump.
            const auto n = (double) (b * 512 + i);

            for (int c = 0; c < 2; ++c)
            {
                // This is a leaky sum of white noise. It is kept per channel, so the two sides
                // carry different noise while the tones are the same on both.
                pink[c] = 0.985f * pink[c] + 0.06f * (random.nextFloat() * 2.0f - 1.0f);
                const auto tones = 0.12f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * n / 48000.0)
                                   + 0.03f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 3300.0 * n / 48000.0);
                buffer.setSample (c, i, 0.5f * pink[c] + tones);
            }
        }

        f.processor.processBlock (buffer, midi);

        // The fixture is ticked after every eighth block, at b = 7, 15, 23 and so on.
        if (b % 8 == 7)
            f.tick (33);
    }
}

void save (RenderLog& log, juce::Component& c, float scale, const juce::String& name)
{
    log.save (c.createComponentSnapshot (c.getLocalBounds(), true, scale), "screens/" + name);
}

void setBands (RWGL7304AudioProcessor& p)
{
    setParameter (p, id::eqFoundationAmountDb, 4.0f);
    setParameter (p, id::eqFoundationFrequency, 90.0f);
    setParameter (p, id::eqBodyAmountDb, -5.5f);
    setParameter (p, id::eqBodyFrequency, 380.0f);
    setParameter (p, id::eqBodyQ, 1.4f);
    setParameter (p, id::eqFocusAmountDb, 3.5f);
    setParameter (p, id::eqFocusFrequency, 3200.0f);
    setParameter (p, id::eqAirAmountDb, 6.0f);
    setParameter (p, id::eqAirFrequency, 12000.0f);
    setParameter (p, id::inputHpfHz, 60.0f);
    setParameter (p, id::inputLpfHz, 16000.0f);
}

/** The view after some music, then with the bands set, the latter also at twice the size. */
void saveFlatThenBands (RenderLog& log, ViewFixture& f, const juce::String& prefix)
{
    // 200 blocks of 512 samples are about 2.1 s of audio at the 48 kHz the tones assume.
    feedMusic (f, 200);
    save (log, *f.view, 1.0f, prefix + "-flat");
    setBands (f.processor);
    // The fixture is ticked once after the parameter changes, so the band shots show the new
    // settings.
    f.tick (33);
    save (log, *f.view, 1.0f, prefix + "-bands");
    save (log, *f.view, 2.0f, prefix + "-bands-x2");
}
} // namespace

void renderAnalyserScreens (RenderLog& log)
{
    {
        // The compact fixture lives in its own scope, so it is destroyed before the expanded one
        // is built and only one view exists at a time.
        ViewFixture f (false);
        saveFlatThenBands (log, f, "analyser-compact");
    }

    ViewFixture f (true);
    saveFlatThenBands (log, f, "analyser-expanded");

    // Each move replaces the previous pointer place, so every hover shot shows one hovered target.
    f.move (f.access().handles()[2]);
    save (log, *f.view, 1.0f, "analyser-expanded-hover-handle");
    f.move (f.access().tab (0));
    save (log, *f.view, 1.0f, "analyser-expanded-hover-tab");
    f.move ({ 600.0f, 120.0f });
    save (log, *f.view, 1.0f, "analyser-expanded-crosshair");

    f.move ({ 600.0f, 5.0f });
    f.view->setCompareCurves (true);
    save (log, *f.view, 1.0f, "analyser-expanded-compare");
    save (log, *f.view, 2.0f, "analyser-expanded-compare-x2");

    // Bypass is set last, so all earlier shots show the active state. This shot also keeps the
    // compare curves from before.
    setParameter (f.processor, id::globalBypass, 1.0f);
    f.tick (33);
    save (log, *f.view, 1.0f, "analyser-expanded-bypassed");
}
} // namespace renders
