object frmNewElegantForm: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  Caption = 'Nový formulář'
  ClientHeight = 347
  ClientWidth = 447
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object pnlMain: TPanel
    Left = 0
    Top = 0
    Width = 447
    Height = 347
    Align = alClient
    BevelOuter = bvNone
    BorderStyle = bsSingle
    BorderWidth = 8
    TabOrder = 0
    object pnlTop: TPanel
      Left = 8
      Top = 8
      Width = 427
      Height = 56
      Align = alTop
      BevelOuter = bvNone
      TabOrder = 0
      object imgObjectIcon: TImage
        Left = 0
        Top = 4
        Width = 32
        Height = 32
        Center = True
      end
      object lblObjectClassName: TLabel
        Left = 44
        Top = 2
        Width = 71
        Height = 13
        Caption = 'Třída objektu'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -11
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
      end
      object edtObjectName: TEdit
        Left = 44
        Top = 20
        Width = 383
        Height = 21
        Anchors = [akLeft, akTop, akRight]
        TabOrder = 0
      end
      object bvlTop: TBevel
        Left = 0
        Top = 52
        Width = 427
        Height = 4
        Align = alBottom
        Shape = bsBottomLine
      end
    end
    object pnlBottom: TPanel
      Left = 8
      Top = 298
      Width = 427
      Height = 37
      Align = alBottom
      BevelOuter = bvNone
      TabOrder = 2
      object bvlBottom: TBevel
        Left = 0
        Top = 0
        Width = 427
        Height = 4
        Align = alTop
        Shape = bsTopLine
      end
      object btnOK: TButton
        Left = 271
        Top = 10
        Width = 75
        Height = 25
        Anchors = [akTop, akRight]
        Caption = 'OK'
        Default = True
        TabOrder = 0
      end
      object btnCancel: TButton
        Left = 352
        Top = 10
        Width = 75
        Height = 25
        Anchors = [akTop, akRight]
        Cancel = True
        Caption = 'Storno'
        TabOrder = 1
      end
    end
    object pcPages: TPageControl
      Left = 8
      Top = 64
      Width = 427
      Height = 234
      ActivePage = tsProperties
      Align = alClient
      TabOrder = 1
      object tsProperties: TTabSheet
        Caption = 'Vlastnosti'
        ImageIndex = 23
        object scbProperties: TScrollBox
          Left = 0
          Top = 0
          Width = 419
          Height = 206
          HorzScrollBar.Margin = 8
          HorzScrollBar.Tracking = True
          VertScrollBar.Margin = 8
          VertScrollBar.Tracking = True
          Align = alClient
          BorderStyle = bsNone
          TabOrder = 0
        end
      end
      object tsRelations: TTabSheet
        Caption = 'Vazby'
        ImageIndex = 48
        object scbRelations: TScrollBox
          Left = 0
          Top = 0
          Width = 419
          Height = 206
          HorzScrollBar.Margin = 8
          HorzScrollBar.Tracking = True
          VertScrollBar.Margin = 8
          VertScrollBar.Tracking = True
          Align = alClient
          BorderStyle = bsNone
          TabOrder = 0
        end
      end
      object tsNote: TTabSheet
        Caption = 'Poznámka'
        ImageIndex = 45
        object mmObjectNote: TMemo
          Left = 0
          Top = 0
          Width = 419
          Height = 206
          Align = alClient
          ScrollBars = ssVertical
          TabOrder = 0
        end
      end
      object tsSysInfo: TTabSheet
        Caption = 'Systémové informace'
        object lblGUIDTitle: TLabel
          Left = 8
          Top = 8
          Width = 62
          Height = 13
          Caption = 'ID záznamu::'
        end
        object lblGUID: TLabel
          Left = 152
          Top = 8
          Width = 3
          Height = 13
        end
        object lblLocatedTitle: TLabel
          Left = 8
          Top = 28
          Width = 84
          Height = 13
          Caption = 'Zarazeno (cas):'
        end
        object lblLocated: TLabel
          Left = 152
          Top = 28
          Width = 3
          Height = 13
        end
        object lblLocatedUNTitle: TLabel
          Left = 8
          Top = 48
          Width = 106
          Height = 13
          Caption = 'Zarazeno (uživatel):'
        end
        object lblLocatedUN: TLabel
          Left = 152
          Top = 48
          Width = 3
          Height = 13
        end
        object lblLastUpdateTitle: TLabel
          Left = 8
          Top = 68
          Width = 97
          Height = 13
          Caption = 'Posl. zmena (cas):'
        end
        object lblLastUpdate: TLabel
          Left = 152
          Top = 68
          Width = 3
          Height = 13
        end
        object lblLastUpdateUNTitle: TLabel
          Left = 8
          Top = 88
          Width = 119
          Height = 13
          Caption = 'Posl. zmena (uživatel):'
        end
        object lblLastUpdateUN: TLabel
          Left = 152
          Top = 88
          Width = 3
          Height = 13
        end
        object lblLockedUNTitle: TLabel
          Left = 8
          Top = 108
          Width = 85
          Height = 13
          Caption = 'Zamknuto uživ.:'
        end
        object lblLockedUN: TLabel
          Left = 152
          Top = 108
          Width = 3
          Height = 13
        end
        object chkStateFlag: TCheckBox
          Left = 8
          Top = 132
          Width = 137
          Height = 17
          Caption = 'V koši'
          Enabled = False
          TabOrder = 0
        end
        object chkSystemFlag: TCheckBox
          Left = 8
          Top = 152
          Width = 137
          Height = 17
          Caption = 'Systémový zázn.'
          Enabled = False
          TabOrder = 1
        end
      end
    end
  end
end
