// Layouts: the text that describes a form's or data module's components and
// their property values, kept in a file beside the class's code
// (app/FrmSimpleDataMod.layout) and embedded in the program as the named
// resource "LAYOUT" / root class name.
//
//   object FormSearchData: TFormSearchData      // root: name and class
//     OnClose = FormClose                       // event: a published method of the root
//     Caption = '客戶搜尋'                        // strings: 'it''s', #13#10, 'a' + 'b'
//     Width = 640                               // integers: -5, $FF
//     Scale = 1.25                              // floats
//     Visible = True                            // Booleans, enumeration values
//     Anchors = [akLeft, akTop]                 // sets
//     Color = clBtnFace                         // named integers (colours...)
//     Font.Name = 'Tahoma'                      // properties of nested objects
//     Data = {0A0B0C}                           // binary (defined binary properties)
//     Columns = <                               // collections
//       item
//         FieldName = 'CUST_NO'
//       end>
//     object Query1: TSQLQuery                  // owned components, any depth
//       SQLConnection = SimpleDataMod.SQLConnection1   // references: Name or Root.Name
//       SQL = ('select *' 'from CUSTOMER')      // string lists (also SQL.Strings = (...))
//     end
//   end
//
// "inherited Name: TClass" in a descendant's layout names a component the
// ancestor's layout made. Text after // to the end of a line is a comment.
//
// A program embeds its layouts with ferrowick_embed_layouts(target files...)
// (cmake/Ferrowick.cmake) and calls the generated RegisterLayouts_<target>()
// (header "<target>Layouts.h") at start, before the first form or data
// module is made; their AfterConstruction then reads the layout of the class.
//
// Reading: the root's name and properties are set, each child is made from
// the class registry (owned by the root, named, given its parent with
// SetParentComponent, wired to the root's published field of its name) and
// its properties set in file order. References and event names are resolved
// once everything is read: a reference to a live root that does not exist
// yet stays pending and is set when that root has read its layout. Then
// Loaded runs on the root and on each child in creation order; csLoading is
// set from the start of reading until Loaded.
//
// Any fault raises EReadError naming the file (or resource), the line and
// the property; the components the failed read made are freed.
#pragma once

#include <string_view>

#include "platform/core/Components.h"

// Reads one layout (UTF-8 text) into Root. SourceName is used in messages.
void ReadLayout(TComponent* Root, std::string_view Utf8Text, const String& SourceName);
// Reads the layouts of Instance's class and of its ancestors below
// RootAncestor, outermost first, as one read (Loaded once at the end).
// False when none of them has a layout. This is the construction hook of
// forms and data modules (InitInheritedComponent).
bool InitInheritedLayouts(TComponent* Instance, TClass RootAncestor);
// Installs InitInheritedLayouts as the construction hook. Registering a
// layout installs it too.
void InstallLayoutReader();

// Registers layout text (kept by address: static data) as the resource
// "LAYOUT" named by its root class, which is read from the text. Returns
// that class name. SourceName (the file name) is used in messages.
String RegisterLayoutData(const void* Data, std::size_t Size, const String& SourceName);
// Reads a layout file and registers it (tests and tools).
String RegisterLayoutFile(const String& FileName);
// Registers every *.layout file of a folder.
void RegisterLayoutFolder(const String& Folder);

// Sets the pending references whose roots have become available; done after
// every layout read. Roots made without a layout may call it once named.
void GlobalFixupReferences();
// The number of references still waiting for their roots.
Integer PendingLayoutReferences();
