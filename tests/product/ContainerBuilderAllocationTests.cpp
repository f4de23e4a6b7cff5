// What the factory leaves allocated: nothing after a built control is deleted, and nothing when
// a control's construction fails. Replaces the global operator new and delete to count the
// blocks still live: an executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"
#include "product/ContainerBuilder.h"
#include "ui/kit/UIContainer.h"

namespace
{
// Every block carries a header in front of the caller's bytes that says whether it was taken
// while the test counted, so that its release is counted too, on whatever thread.
constexpr std::size_t headerSize = 16;
constexpr std::uint64_t plainMark = 0x706c61696e626c6bULL;
constexpr std::uint64_t countedMark = 0x636f756e74656421ULL;

std::atomic<long> live { 0 };
/** Only the test's thread counts. */
thread_local bool counting = false;

void* allocate(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(headerSize + (size > 0 ? size : 1)));
    if (block == nullptr)
        throw std::bad_alloc();
    const std::uint64_t mark = counting ? countedMark : plainMark;
    std::memcpy(block, &mark, sizeof mark);
    if (counting)
        live.fetch_add(1, std::memory_order_relaxed);
    return block + headerSize;
}

void release(void* p) noexcept
{
    if (p == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(p) - headerSize;
    std::uint64_t mark = 0;
    std::memcpy(&mark, block, sizeof mark);
    if (mark == countedMark)
        live.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}
} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ::operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

namespace
{
/** Names the first value of a range and fails on every later one: a radio control without
    labels asks for a name per value while it builds its buttons. */
std::string failingFormatter(int rounded, float)
{
    if (rounded > 0)
        throw std::runtime_error("no name");
    return "first";
}

struct Case
{
    const char* name;
    int kind;
    ParameterBase* p;
    std::vector<ParameterBase*> related;
    std::vector<std::string> strings;
};

/** Builds and deletes c while counting, lets the messages the control posted run, and returns
    how many blocks stay allocated; built tells whether the factory gave a control. */
long leftAfterBuild(ContainerBuilder& builder, const Case& c, bool& built)
{
    // The arguments are copied before counting starts: they belong to the caller.
    auto label = std::string("Label");
    auto related = c.related;
    auto strings = c.strings;
    const long before = live.load();
    counting = true;
    UIContainer* control = builder.build(c.p, std::move(label), c.kind, std::move(related), std::move(strings), {});
    built = control != nullptr;
    delete control;
    counting = false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return live.load() - before;
}

class FactoryAllocation : public testing::Test
{
protected:
    const ParameterTemplates t;
    Parameter mix { 0, "DryWet", t.percent, 50.0f, 0 };
    Parameter resonance { 1, "InputFilterResonance", t.bipolarDecibels, 0.0f, 0 };
    Parameter frequency { 2, "InputFilterFrequency", t.frequency, 1000.0f, 0 };
    Parameter type { 3, "InputFilterType", t.onOff, 0.0f, 0 };
    ParameterUI display { 4, "Oscilloscope", 2 };
    ContainerBuilder builder;
};
} // namespace

TEST_F(FactoryAllocation, TheCounterSeesAllocationsAndReleases)
{
    const long before = live.load();
    counting = true;
    auto* a = new int(1);
    counting = false;
    EXPECT_EQ(live.load(), before + 1);
    delete a;
    EXPECT_EQ(live.load(), before);
}

TEST_F(FactoryAllocation, ABuiltControlLeavesNothingOnceDeleted)
{
    const Case cases[] = {
        { "0 slider", 0, &mix, {}, { "a" } },
        { "2 knob", 2, &mix, { &display }, {} },
        { "3 picture knob", 3, &mix, {}, { "sine" } },
        { "4 on/off", 4, &type, {}, { "=", "=" } },
        { "7 button", 7, &type, {}, {} },
        { "8 pad", 8, &mix, { &resonance }, {} },
        { "11 filter pad", 11, &frequency, { &resonance }, {} },
        { "13 radio", 13, &type, {}, { "lowshelf", "hipass" } },
        { "17 modulation display", 17, &display, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool built = false;
        // Once first, so that what the framework builds once and keeps (fonts, default
        // looks) exists before anything is counted.
        leftAfterBuild(builder, c, built);
        ASSERT_TRUE(built);
        EXPECT_EQ(leftAfterBuild(builder, c, built), 0);
    }
}

TEST_F(FactoryAllocation, AConstructionThatFailsGivesNullAndLeavesNothing)
{
    // Two buttons to name: the first is made, naming the second throws.
    Parameter failing(5, "Mode", t.onOff, 0.0f, 0);
    failing.formatter = failingFormatter;
    const Case c { "13 radio named by a failing formatter", 13, &failing, {}, {} };
    bool built = true;
    leftAfterBuild(builder, c, built);
    EXPECT_FALSE(built);
    EXPECT_EQ(leftAfterBuild(builder, c, built), 0);
    EXPECT_FALSE(built);
}
