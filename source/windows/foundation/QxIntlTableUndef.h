// Ends one use of QxIntlTable.def: forgets its seven macros.
#undef QX_CLASS
#undef QX_STR
#undef QX_BOOL
#undef QX_INT
#undef QX_COLOR
#undef QX_SUB
#undef QX_END
