#pragma once
// The Address Book and Contact List tabs, the address dialog, the
// import/export choice and the contact-list editor as PNG files, rendered
// with fixture entries in the current home.
#include <QString>

// Writes config-address-book.png, config-contact-lists.png,
// address-dialog.png, import-export.png and contact-list-editor.png into out
// (with a trailing '/'); false when a file could not be written.
bool ShootAddressBookWindows(const QString& out);
