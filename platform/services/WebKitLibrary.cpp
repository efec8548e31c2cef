/*
 * Loads WebKitGTK, GTK, GDK and libsoup at run time and fills WebKitLibrary's function pointers
 * from them by symbol name. The one-time opening is left to core::DynamicLibrary::openOnce, which
 * reaches the private constructor and open(). open() reports whether every library and function
 * was found.
 */
#include "platform/services/WebKitLibrary.h"

#include "platform/core/DynamicLibrary.h"

namespace services {

const WebKitLibrary* WebKitLibrary::shared() {
    return core::DynamicLibrary::openOnce<WebKitLibrary>();
}

// Binds the member of the function of that name.
#define BRV_BIND(library, name) library.bind(#name, name)

// Inside this member function, an unqualified name such as webkit_web_view_load_uri finds the
// member, not the global function. BRV_BIND therefore stores into the member, while #name gives
// the symbol to look up. The && chain stops at the first bind that fails and returns false,
// leaving that member and every later one null.
bool WebKitLibrary::open() {
    // Each handle is opened by an exact soname, so only libraries installed under these names can
    // be found.
    core::DynamicLibrary webkit("libwebkit2gtk-4.1.so.0");
    core::DynamicLibrary gtk("libgtk-3.so.0");
    core::DynamicLibrary gdk("libgdk-3.so.0");
    core::DynamicLibrary soup("libsoup-3.0.so.0");
    // The groups follow the handles: the WebKit functions first, then GTK, GDK and the single
    // libsoup function. Each function is bound through the handle of the library that exports it,
    // so adding a member means binding it with the matching handle here as well.
    return BRV_BIND(webkit, webkit_web_view_new_with_context) &&
           BRV_BIND(webkit, webkit_web_view_get_settings) && BRV_BIND(webkit, webkit_web_view_load_uri) &&
           BRV_BIND(webkit, webkit_web_view_load_request) && BRV_BIND(webkit, webkit_web_view_stop_loading) &&
           BRV_BIND(webkit, webkit_web_view_reload) && BRV_BIND(webkit, webkit_web_view_go_back) &&
           BRV_BIND(webkit, webkit_web_view_go_forward) && BRV_BIND(webkit, webkit_web_view_can_go_back) &&
           BRV_BIND(webkit, webkit_web_view_can_go_forward) && BRV_BIND(webkit, webkit_web_view_get_uri) &&
           BRV_BIND(webkit, webkit_web_view_get_title) &&
           BRV_BIND(webkit, webkit_web_view_execute_editing_command_with_argument) &&
           BRV_BIND(webkit, webkit_settings_set_default_charset) &&
           BRV_BIND(webkit, webkit_settings_set_enable_developer_extras) &&
           BRV_BIND(webkit, webkit_policy_decision_use) && BRV_BIND(webkit, webkit_policy_decision_ignore) &&
           BRV_BIND(webkit, webkit_navigation_policy_decision_get_navigation_action) &&
           BRV_BIND(webkit, webkit_navigation_action_get_navigation_type) &&
           BRV_BIND(webkit, webkit_navigation_action_is_redirect) &&
           BRV_BIND(webkit, webkit_navigation_action_get_request) &&
           BRV_BIND(webkit, webkit_uri_request_new) && BRV_BIND(webkit, webkit_uri_request_get_uri) &&
           BRV_BIND(webkit, webkit_uri_request_get_http_headers) &&
           BRV_BIND(webkit, webkit_website_data_manager_new) &&
           BRV_BIND(webkit, webkit_website_data_manager_set_tls_errors_policy) &&
           BRV_BIND(webkit, webkit_website_data_manager_get_cookie_manager) &&
           BRV_BIND(webkit, webkit_cookie_manager_set_persistent_storage) &&
           BRV_BIND(webkit, webkit_web_context_new_with_website_data_manager) &&
           BRV_BIND(webkit, webkit_web_context_set_cache_model) &&
           BRV_BIND(webkit, webkit_web_context_allow_tls_certificate_for_host) &&
           BRV_BIND(webkit, webkit_network_error_quark) && BRV_BIND(webkit, webkit_policy_error_quark) &&
           BRV_BIND(gtk, gtk_init_check) && BRV_BIND(gtk, gtk_offscreen_window_new) &&
           BRV_BIND(gtk, gtk_offscreen_window_get_surface) && BRV_BIND(gtk, gtk_container_add) &&
           BRV_BIND(gtk, gtk_window_resize) && BRV_BIND(gtk, gtk_widget_show_all) &&
           BRV_BIND(gtk, gtk_widget_destroy) && BRV_BIND(gtk, gtk_widget_grab_focus) &&
           BRV_BIND(gtk, gtk_widget_set_size_request) && BRV_BIND(gtk, gtk_widget_get_window) &&
           BRV_BIND(gtk, gtk_widget_get_scale_factor) && BRV_BIND(gtk, gtk_widget_get_allocated_width) &&
           BRV_BIND(gtk, gtk_widget_get_allocated_height) && BRV_BIND(gtk, gtk_widget_event) &&
           BRV_BIND(gdk, gdk_set_allowed_backends) && BRV_BIND(gdk, gdk_display_get_default) &&
           BRV_BIND(gdk, gdk_display_get_default_seat) && BRV_BIND(gdk, gdk_seat_get_pointer) &&
           BRV_BIND(gdk, gdk_seat_get_keyboard) && BRV_BIND(gdk, gdk_keymap_get_for_display) &&
           BRV_BIND(gdk, gdk_keymap_get_entries_for_keyval) && BRV_BIND(gdk, gdk_event_new) &&
           BRV_BIND(gdk, gdk_event_free) && BRV_BIND(gdk, gdk_event_set_device) &&
           BRV_BIND(soup, soup_message_headers_replace);
}

#undef BRV_BIND

} // namespace services
