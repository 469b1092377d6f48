#!/usr/bin/python3
"""Reads a program's accessible tree over AT-SPI, as a screen reader does.

Usage: read_accessible_tree.py tree APP SECONDS [TEXT]
         waits up to SECONDS for a program named APP on the accessibility
         bus whose tree holds TEXT, then prints the tree, one object a line,
         indented by depth: "role | name | description | value" (the
         lines of a name or description joined by " / ").
       read_accessible_tree.py press APP SECONDS ROLE NAME
         waits for an object of that role and name and does its first
         action (a button pressed, a menu item chosen).
       read_accessible_tree.py changes APP SECONDS
         prints "name-changed | new name" for every accessible name that
         changes in APP during SECONDS, as a screen reader hears it.
Exits 1 with a message when the program or the object never comes.
Needs python3-dbus (and python3-gi for "changes").
"""
import sys
import time

import dbus

ACCESSIBLE = 'org.a11y.atspi.Accessible'
PROPERTIES = 'org.freedesktop.DBus.Properties'


def accessibility_bus():
    session = dbus.SessionBus()
    launcher = session.get_object('org.a11y.Bus', '/org/a11y/bus')
    return dbus.bus.BusConnection(launcher.GetAddress(dbus_interface='org.a11y.Bus'))


def applications(bus, name):
    root = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
    for app_name, app_path in root.GetChildren(dbus_interface=ACCESSIBLE):
        app = bus.get_object(app_name, app_path)
        if str(app.Get(ACCESSIBLE, 'Name', dbus_interface=PROPERTIES)) == name:
            yield app_name, app_path


def describe(obj):
    name = obj.Get(ACCESSIBLE, 'Name', dbus_interface=PROPERTIES)
    description = obj.Get(ACCESSIBLE, 'Description', dbus_interface=PROPERTIES)
    role = obj.GetRoleName(dbus_interface=ACCESSIBLE)
    try:
        value = str(int(obj.Get('org.a11y.atspi.Value', 'CurrentValue', dbus_interface=PROPERTIES)))
    except dbus.DBusException:
        value = ''
    return str(role), str(name).replace('\n', ' / '), str(description).replace('\n', ' / '), value


def objects(bus, name, path, depth=0):
    """Every object of the tree with its depth, depth first."""
    obj = bus.get_object(name, path)
    yield depth, obj, describe(obj)
    for child_name, child_path in obj.GetChildren(dbus_interface=ACCESSIBLE):
        yield from objects(bus, child_name, child_path, depth + 1)


def wait_for(bus, app, seconds, found):
    deadline = time.monotonic() + seconds
    while True:
        try:
            for app_name, app_path in applications(bus, app):
                tree = list(objects(bus, app_name, app_path))
                result = found(app_name, tree)
                if result:
                    return result
        except dbus.DBusException:
            pass  # the tree changed while it was read: read it again
        if time.monotonic() > deadline:
            return None
        time.sleep(0.2)


def main():
    what, app, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    if what == 'changes':
        from dbus.mainloop.glib import DBusGMainLoop
        DBusGMainLoop(set_as_default=True)
    bus = accessibility_bus()

    if what == 'tree':
        text = sys.argv[4] if len(sys.argv) > 4 else ''
        tree = wait_for(bus, app, seconds,
                        lambda _, tree: tree if any(text in ' | '.join(line) for _, _, line in tree) else None)
        if not tree:
            sys.exit('no program %s whose accessible tree holds "%s"' % (app, text))
        for depth, _, line in tree:
            print('  ' * depth + ' | '.join(line))

    elif what == 'press':
        role, name = sys.argv[4], sys.argv[5]
        target = wait_for(bus, app, seconds, lambda _, tree: next(
            (obj for _, obj, line in tree if line[0] == role and line[1] == name), None))
        if not target:
            sys.exit('no %s named "%s" in %s' % (role, name, app))
        target.DoAction(0, dbus_interface='org.a11y.atspi.Action')

    elif what == 'changes':
        from gi.repository import GLib
        app_name = wait_for(bus, app, seconds, lambda app_name, _: app_name)
        if not app_name:
            sys.exit('no program named %s' % app)

        # As a screen reader does, the object whose name changed is asked
        # its new name.
        def heard(kind, detail1, detail2, any_data, properties=None, sender=None, path=None):
            if sender == app_name and kind == 'accessible-name':
                name = bus.get_object(sender, path).Get(ACCESSIBLE, 'Name', dbus_interface=PROPERTIES)
                print('name-changed | %s' % name, flush=True)

        bus.add_signal_receiver(heard, signal_name='PropertyChange', dbus_interface='org.a11y.atspi.Event.Object',
                                sender_keyword='sender', path_keyword='path')
        registry = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/registry')
        # The event, the properties to send with it (none), any program.
        registry.RegisterEvent('object:property-change', dbus.Array([], signature='s'), '',
                               dbus_interface='org.a11y.atspi.Registry')
        loop = GLib.MainLoop()
        GLib.timeout_add(int(seconds * 1000), loop.quit)
        loop.run()


main()
