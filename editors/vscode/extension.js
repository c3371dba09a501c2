// Starts tevrin-dap for debug sessions of type "tevrin"; the program speaks the Debug
// Adapter Protocol on its standard input and output.
const vscode = require('vscode');

function activate(context) {
    context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory('tevrin', {
        createDebugAdapterDescriptor() {
            const program = vscode.workspace.getConfiguration('tevrin').get('dapPath') || 'tevrin-dap';
            return new vscode.DebugAdapterExecutable(program, []);
        }
    }));
}

function deactivate() {}

module.exports = { activate, deactivate };
