// The generic editor with a container factory of the test's own: the editor asks it for the
// control of each described parameter and deletes it once built. This program links the
// editor's library without the product's; it is also built under the sanitizers, whose
// checks reach every class the editor's code names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/editor/ContainerFactory.h"
#include "ui/editor/Editor.h"
#include "ui/editor/Page.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/Tolven.h"
#include "ui/support/UITestProcessor.h"

namespace
{
/** One section with Mix (kind 0) and Gain (kind 2); Voices is described with a kind the
    factory does not build. */
class SmallDesign : public PluginDesign
{
public:
    SmallDesign()
    {
        section = new Section({ { { { UITest::Mix, 1, 0, 1, {} } }, 1 },
                                { { { UITest::Gain, 1, 0, 1, {} }, { UITest::Voices, 1, 0, 1, {} } }, 1 } },
                              "Small", Tolven::green, -1, -1, false, true, true);
        page = new Page({ { section, 1, 0, 1, 0 } }, "");
    }
    ~SmallDesign() override
    {
        delete page;
        delete section;
    }

    std::vector<Page*> getUiStack() override { return { page }; }
    std::map<int, ParameterUISettings> getUiSettings() override
    {
        return { { UITest::Mix, { "Mix", 0, {}, {}, { false, false }, {} } },
                 { UITest::Gain, { "Gain", 2, { UITest::Display }, {}, { false, false }, {} } },
                 { UITest::Voices, { "Voices", 99, {}, {}, { false, false }, {} } } };
    }

    Section* section = nullptr;
    Page* page = nullptr;
};

/** Builds sliders and knobs and records what it was asked for. */
class RecordingFactory : public ContainerFactory
{
public:
    struct Request
    {
        ParameterBase* parameter;
        std::string label;
        int kind;
        std::vector<ParameterBase*> related;
    };

    RecordingFactory(std::vector<Request>& requestsToFill, bool& deletedFlag)
        : requests(requestsToFill), deleted(deletedFlag)
    {
    }
    ~RecordingFactory() override { deleted = true; }

    UIContainer* build(ParameterBase* parameter, std::string label, int kind, std::vector<ParameterBase*> related,
                       std::vector<std::string> strings, std::vector<juce::Colour>) override
    {
        requests.push_back({ parameter, label, kind, related });
        auto* p = dynamic_cast<Parameter*>(parameter);
        switch (kind)
        {
            case 0: return new SliderContainer(p, label, false, strings);
            case 2: return new KnobContainer(p, label, false, strings);
            default: return nullptr;
        }
    }

private:
    std::vector<Request>& requests;
    bool& deleted;
};
} // namespace

TEST(EditorFactory, TheEditorBuildsItsControlsWithTheFactoryItIsGivenAndDeletesIt)
{
    UITest::Processor processor;
    std::vector<RecordingFactory::Request> requests;
    bool deleted = false;
    auto* design = new SmallDesign();
    auto editor = std::make_unique<Editor>(processor, design, new RecordingFactory(requests, deleted));
    EXPECT_TRUE(deleted) << "the factory goes once every control is built";

    ASSERT_EQ(requests.size(), 3u) << "one request per described parameter, in table order";
    EXPECT_EQ(requests[0].parameter, processor.entry(UITest::Mix));
    EXPECT_EQ(requests[0].label, "Mix");
    EXPECT_EQ(requests[0].kind, 0);
    EXPECT_EQ(requests[1].parameter, processor.entry(UITest::Voices));
    EXPECT_EQ(requests[1].kind, 99);
    EXPECT_EQ(requests[2].parameter, processor.entry(UITest::Gain));
    EXPECT_EQ(requests[2].related, std::vector<ParameterBase*> { processor.entry(UITest::Display) });

    EXPECT_NE(dynamic_cast<SliderContainer*>(editor->getControl(UITest::Mix)), nullptr);
    EXPECT_NE(dynamic_cast<KnobContainer*>(editor->getControl(UITest::Gain)), nullptr);
    EXPECT_EQ(editor->getControl(UITest::Voices), nullptr) << "a kind the factory does not build: no control";
    EXPECT_EQ(editor->getControl(UITest::Gain)->getParentComponent(), design->section);
}
