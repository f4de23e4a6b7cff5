/*
 * Holds every ready-made shape as a public member, filled once by the constructor. Callers pass a
 * member to ParameterList::addTemplate, which takes it by value.
 */
#pragma once

#include "dsp/parameters/ParameterTemplate.h"

/** The catalogue of ready-made parameter shapes. Built while a kernel constructs its table
    and discarded afterwards. */
struct ParameterTemplates
{
    ParameterTemplates();

    ParameterTemplate onOff;
    ParameterTemplate onOffImmediate;
    ParameterTemplate unipolar;
    ParameterTemplate unipolarImmediate;
    ParameterTemplate bipolar;
    ParameterTemplate bipolarImmediate;
    ParameterTemplate percent;
    ParameterTemplate percentImmediate;
    ParameterTemplate bipolarPercent;
    /* Shown as 0..100 percent with scale 0.01, unlike percent, whose scale is 1. */
    ParameterTemplate percentScaled;
    ParameterTemplate bipolarPercentScaled;
    ParameterTemplate bipolarPercentImmediate;
    ParameterTemplate halfBipolar;
    ParameterTemplate bipolarIntegerTwo;
    ParameterTemplate bipolarIntegerTwelve;
    ParameterTemplate halfBipolarPercent;
    ParameterTemplate innerRatio;
    ParameterTemplate bipolarDegrees;
    /* Same range as frequency, but with cubic curves and linear Hz ramps. */
    ParameterTemplate frequencyCubic;
    ParameterTemplate bipolarDecibels;
    ParameterTemplate ratePeriod;
    /* Note-number curves, with modulation feedback in parameter units rather than 0..1. */
    ParameterTemplate frequency;
    ParameterTemplate longTime;
    ParameterTemplate inputGain;
    ParameterTemplate delayTime;
    ParameterTemplate feedback;
    ParameterTemplate modulationRate;
    ParameterTemplate integerZeroToFive;
    ParameterTemplate countOneToFour;
};
