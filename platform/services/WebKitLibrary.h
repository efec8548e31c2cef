/*
 * Declares a table of function pointers to WebKitGTK, GTK, GDK and libsoup entry points, one
 * member per function under the function's own name. Each member's type is taken with decltype
 * from the function declared in the included webkit2 headers. Calls through the table are
 * therefore type-checked as direct calls would be, yet nothing links against the libraries. Only
 * core::DynamicLibrary, as a friend, can build the table and fill it through the private
 * constructor and open(). Other code reaches it through shared() or kit().
 */
#pragma once

#include <webkit2/webkit2.h>

namespace core {
// A forward declaration suffices, since this header only names the class as a friend.
class DynamicLibrary;
}

namespace services {

// WebKitGTK and the libraries its calls here come from (GTK, GDK, libsoup), opened when the first web page is
// made, so that a launch loads none of them: linked, they alone make some 44 MB of the resident size. The
// versions are those of the headers the build saw. Holds the functions the web engine and its pages call,
// under their own names.
class WebKitLibrary {
public:
    // The libraries, opened on first use (on the main thread); nullptr when one or a function is missing.
    static const WebKitLibrary* shared();

    // Every member starts null ({}) and is set only by open(). A member that open() did not reach
    // or could not bind stays null.
    decltype(&::webkit_web_view_new_with_context) webkit_web_view_new_with_context{};
    decltype(&::webkit_web_view_get_settings) webkit_web_view_get_settings{};
    decltype(&::webkit_web_view_load_uri) webkit_web_view_load_uri{};
    decltype(&::webkit_web_view_load_request) webkit_web_view_load_request{};
    decltype(&::webkit_web_view_stop_loading) webkit_web_view_stop_loading{};
    decltype(&::webkit_web_view_reload) webkit_web_view_reload{};
    decltype(&::webkit_web_view_go_back) webkit_web_view_go_back{};
    decltype(&::webkit_web_view_go_forward) webkit_web_view_go_forward{};
    decltype(&::webkit_web_view_can_go_back) webkit_web_view_can_go_back{};
    decltype(&::webkit_web_view_can_go_forward) webkit_web_view_can_go_forward{};
    decltype(&::webkit_web_view_get_uri) webkit_web_view_get_uri{};
    decltype(&::webkit_web_view_get_title) webkit_web_view_get_title{};
    decltype(&::webkit_web_view_execute_editing_command_with_argument)
        webkit_web_view_execute_editing_command_with_argument{};
    decltype(&::webkit_settings_set_default_charset) webkit_settings_set_default_charset{};
    decltype(&::webkit_settings_set_enable_developer_extras) webkit_settings_set_enable_developer_extras{};
    decltype(&::webkit_policy_decision_use) webkit_policy_decision_use{};
    decltype(&::webkit_policy_decision_ignore) webkit_policy_decision_ignore{};
    decltype(&::webkit_navigation_policy_decision_get_navigation_action)
        webkit_navigation_policy_decision_get_navigation_action{};
    decltype(&::webkit_navigation_action_get_navigation_type) webkit_navigation_action_get_navigation_type{};
    decltype(&::webkit_navigation_action_is_redirect) webkit_navigation_action_is_redirect{};
    decltype(&::webkit_navigation_action_get_request) webkit_navigation_action_get_request{};
    decltype(&::webkit_uri_request_new) webkit_uri_request_new{};
    decltype(&::webkit_uri_request_get_uri) webkit_uri_request_get_uri{};
    decltype(&::webkit_uri_request_get_http_headers) webkit_uri_request_get_http_headers{};
    decltype(&::webkit_website_data_manager_new) webkit_website_data_manager_new{};
    decltype(&::webkit_website_data_manager_set_tls_errors_policy)
        webkit_website_data_manager_set_tls_errors_policy{};
    decltype(&::webkit_website_data_manager_get_cookie_manager)
        webkit_website_data_manager_get_cookie_manager{};
    decltype(&::webkit_cookie_manager_set_persistent_storage) webkit_cookie_manager_set_persistent_storage{};
    decltype(&::webkit_web_context_new_with_website_data_manager)
        webkit_web_context_new_with_website_data_manager{};
    decltype(&::webkit_web_context_set_cache_model) webkit_web_context_set_cache_model{};
    decltype(&::webkit_web_context_allow_tls_certificate_for_host)
        webkit_web_context_allow_tls_certificate_for_host{};
    decltype(&::webkit_network_error_quark) webkit_network_error_quark{};
    decltype(&::webkit_policy_error_quark) webkit_policy_error_quark{};

    // GTK entry points: initialisation, an offscreen window, widget sizing and focus, and event
    // delivery.
    decltype(&::gtk_init_check) gtk_init_check{};
    decltype(&::gtk_offscreen_window_new) gtk_offscreen_window_new{};
    decltype(&::gtk_offscreen_window_get_surface) gtk_offscreen_window_get_surface{};
    decltype(&::gtk_container_add) gtk_container_add{};
    decltype(&::gtk_window_resize) gtk_window_resize{};
    decltype(&::gtk_widget_show_all) gtk_widget_show_all{};
    decltype(&::gtk_widget_destroy) gtk_widget_destroy{};
    decltype(&::gtk_widget_grab_focus) gtk_widget_grab_focus{};
    decltype(&::gtk_widget_set_size_request) gtk_widget_set_size_request{};
    decltype(&::gtk_widget_get_window) gtk_widget_get_window{};
    decltype(&::gtk_widget_get_scale_factor) gtk_widget_get_scale_factor{};
    decltype(&::gtk_widget_get_allocated_width) gtk_widget_get_allocated_width{};
    decltype(&::gtk_widget_get_allocated_height) gtk_widget_get_allocated_height{};
    decltype(&::gtk_widget_event) gtk_widget_event{};

    // GDK entry points for choosing backends, reaching the default display's seat devices and
    // keymap, and making events.
    decltype(&::gdk_set_allowed_backends) gdk_set_allowed_backends{};
    decltype(&::gdk_display_get_default) gdk_display_get_default{};
    decltype(&::gdk_display_get_default_seat) gdk_display_get_default_seat{};
    decltype(&::gdk_seat_get_pointer) gdk_seat_get_pointer{};
    decltype(&::gdk_seat_get_keyboard) gdk_seat_get_keyboard{};
    decltype(&::gdk_keymap_get_for_display) gdk_keymap_get_for_display{};
    decltype(&::gdk_keymap_get_entries_for_keyval) gdk_keymap_get_entries_for_keyval{};
    decltype(&::gdk_event_new) gdk_event_new{};
    decltype(&::gdk_event_free) gdk_event_free{};
    decltype(&::gdk_event_set_device) gdk_event_set_device{};

    // The one libsoup function, which replaces a header in a message's header list.
    decltype(&::soup_message_headers_replace) soup_message_headers_replace{};

private:
    // Lets DynamicLibrary construct the table and call open(); no other code can.
    friend class core::DynamicLibrary;

    // Private, so only the friend DynamicLibrary can make a table.
    WebKitLibrary() = default;
    // False when a library or one of its functions cannot be bound.
    bool open();
};

// The libraries once the web engine has opened them (WebEngine::shared()).
inline const WebKitLibrary& kit() {
    // Dereferences without a check, so it may only be called once shared() is known to have
    // returned non-null.
    return *WebKitLibrary::shared();
}

} // namespace services
