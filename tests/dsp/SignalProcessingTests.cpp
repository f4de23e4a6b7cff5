#include <gtest/gtest.h>

#include "dsp/SignalProcessing.h"
