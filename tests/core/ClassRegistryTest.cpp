/*
 * Checks the registry that maps class names and C++ types to their members: lookup by either key,
 * inheritance of members, repeated registration and refusal of conflicts. The registry is shared
 * by the whole process, so each test starts with RegisterTestClasses.
 */
#include "FormTestClasses.h"

#include <gtest/gtest.h>

namespace fw = SevenSegment::fw;

using namespace form_test;

TEST(ClassRegistry, ADerivedClassInheritsAndRegisteringAgainStartsAfresh) {
    struct TBigForm : TTestForm {
        void Extra(fw::TObject*) {}
    };
    RegisterTestClasses();
    RegisterTestClasses();
    fw::RegisterClass<TBigForm, TTestForm>("TBigForm").Method("Extra", &TBigForm::Extra);

    const fw::TClassInfo* Gadget = fw::FindClass("TGadget");
    ASSERT_NE(Gadget, nullptr);
    EXPECT_EQ(Gadget->Properties().size(), 10u); // not twice as many
    EXPECT_EQ(Gadget->Properties().front()->Name, "Count");
    EXPECT_TRUE(Gadget->IsCreatable());
    TGadget G(nullptr);
    // Lookup by an object's type gives the very same entry as lookup by name.
    EXPECT_EQ(fw::ClassOf(G), Gadget);

    const fw::TClassInfo* Big = fw::FindClass(typeid(TBigForm));
    ASSERT_NE(Big, nullptr);
    EXPECT_TRUE(Big->InheritsFrom(*fw::FindClass("TTestForm")));
    EXPECT_NE(Big->FindField("Gadget1"), nullptr);
    EXPECT_NE(Big->FindMethod("Ping"), nullptr);
    EXPECT_NE(Big->FindMethod("Extra"), nullptr);
    EXPECT_EQ(Big->Properties().size(), 1u); // Tag
    // Registered as a base for others, but not to be created itself.
    EXPECT_FALSE(fw::FindClass("TControl")->IsCreatable());
    EXPECT_TRUE(fw::FindClass("TPanel")->InheritsFrom(*fw::FindClass("TControl")));
}

TEST(ClassRegistry, RefusesConflictingRegistrations) {
    struct TStray : fw::TComponent {
        using TComponent::TComponent;
    };
    struct TStrayChild : TStray {
        using TStray::TStray;
    };
    RegisterTestClasses();
    // A name or a type already taken by another class, an unregistered base,
    // a member registered twice.
    EXPECT_THROW((fw::RegisterClass<TStray, fw::TComponent>("TGadget")), fw::Exception);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_THROW((fw::RegisterClass<TGadget, fw::TComponent>("TGadgetToo")), fw::Exception);
    // Relies on the first attempt having failed: TStray is still unregistered and cannot serve as
    // a base.
    EXPECT_THROW((fw::RegisterClass<TStrayChild, TStray>("TStrayChild")), fw::Exception);
    // Registering TGadget again under its own name is allowed; the exception comes from Event, as
    // properties and events share one set of names.
    EXPECT_THROW((fw::RegisterClass<TGadget, fw::TComponent>("TGadget")
                      .Property("Count", &TGadget::Count, &TGadget::SetCount)
                      .Event("Count", &TGadget::OnPing)),
                 fw::Exception);
    // The refused chain above stopped halfway through TGadget, so its full registration is
    // restored for later tests.
    RegisterTestClasses();
}
