#pragma once

#include "core/Forward.h"
#include "host/HostInterface.h"

namespace Dravon {

// The host's suites as a plug-in object holds them. A suite is obtained
// through the host's basic suite by name and version the first time
// something needs it, kept in a slot of its own for the life of the object
// and given back when the object goes. A suite the host cannot give leaves
// its slot empty, so the next need asks again; every operation over a
// missing suite (or a missing procedure of it) does nothing and answers
// null, false or 0.
//
// The plug-in base object takes this as its second base; it answers where
// the basic suite and the plug-in's reference come from, which depends on
// the kind of the host call in progress.
class CHostSuites {
public:
    CHostSuites() = default;
    // Gives back every suite still held.
    virtual ~CHostSuites();
    CHostSuites(CHostSuites const&) = delete;
    CHostSuites& operator=(CHostSuites const&) = delete;

    virtual SPBasicSuite* GetSPBasic() const = 0;
    virtual SPPluginRef GetSPRef() const = 0;

    ChannelPortsSuite3 const* GetChannelPortsSuite() const;
    ExpressViewSuite3 const* GetExpressViewSuite() const;
    QZUtilitiesSuite1 const* GetQZUtilitiesSuite() const;
    PaletteSuite1 const* GetPaletteSuite() const;
    VQYarletSuite1 const* GetVQYarletSuite() const;
    VQYarletDictionarySuite1 const* GetVQYarletDictionarySuite() const;
    UIHooksSuite1 const* GetUIHooksSuite1() const;
    UIHooksSuite2 const* GetUIHooksSuite2() const;
    UIHooksSuite3 const* GetUIHooksSuite3() const;
    UIHooksSuite4 const* GetUIHooksSuite4() const;
    MouseTrackingSuite3 const* GetMouseTrackingSuite3() const;
    MouseTrackingSuite4 const* GetMouseTrackingSuite4() const;
    HelpSuite1 const* GetHelpSuite1() const;
    HelpSuite2 const* GetHelpSuite2() const;
    BufferSuite1 const* GetBufferSuite1() const;
    ExternalControllerSuite1 const* GetExternalControllerSuite1() const;
    GlimmarkSuite1 const* GetGlimmarkSuite() const;
    // The action suites are asked of GetSPBasic() at every attempt.
    virtual QZBasicActionControlProcs const* GetQZBasicActionControlProcs() const;
    virtual QZActionReferenceProcs const* GetQZActionReferenceProcs() const;
    virtual QZActionDescriptorProcs const* GetQZActionDescriptorProcs() const;
    virtual QZActionListProcs const* GetQZActionListProcs() const;

    // Usage logging.
    virtual void GlimmarkLogEvent(char const* area, char const* feature, char const* value, int count);
    virtual void GlimmarkNewDataGroup(char const* area, char const* feature, char const* value, int& group);
    virtual void GlimmarkAddToGroup(int group, char const* name, char const* value);

    // The host's palettes.
    virtual void ShowImagrixPalettes();
    virtual void HideImagrixPalettes();

    // The host's external controller: registration of the plug-in, and its
    // end. Each answers whether the host accepted.
    virtual bool ActivateController();
    virtual bool DeactivateController();

    // Translates a whole localisation text ("$$$/key=default") through the
    // host: through its Yarlet dictionary when it has one, else through its
    // utilities suite, else through its express-view suite. True when `text`
    // now holds the host's translation; otherwise `text` is as it was. The
    // suites of translation are looked for once, at the first call.
    bool TranslateThroughHost(CString& text) const;

    // Gives every suite back, in a fixed order, and empties the slots.
    void ReleaseSuites();

private:
    // One slot per suite and version, in the order of giving back.
    enum ESuite {
        kSuiteChannelPorts3,
        kSuiteExpressView3,
        kSuiteUtilities1,
        kSuitePalette1,
        kSuiteYarlet1,
        kSuiteYarletDictionary1,
        kSuiteUIHooks1,
        kSuiteUIHooks2,
        kSuiteUIHooks3,
        kSuiteUIHooks4,
        kSuiteMouseTracking3,
        kSuiteMouseTracking4,
        kSuiteHelp1,
        kSuiteHelp2,
        kSuiteBuffer1,
        kSuiteExternalController1,
        kSuiteGlimmark1,
        kSuiteBasicActionControl3,
        kSuiteActionReference3,
        kSuiteActionDescriptor5,
        kSuiteActionList3,
        kSuiteCount
    };

    void const* Suite(ESuite suite) const;
    void const* ActionSuite(ESuite suite) const;
    bool TranslateThroughYarlet(CString& text) const;
    static bool TranslateThroughKey(TranslateKeyProc translate, CString& text);

    mutable SPBasicSuite* mBasicSuite = nullptr;
    mutable void const* mSuites[kSuiteCount] = {};
    mutable bool mTranslationSuitesTried = false;
};

} // namespace Dravon
